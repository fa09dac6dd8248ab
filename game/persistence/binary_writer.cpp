/*
 * Encodes primitive values onto a stream in the form BinaryReader decodes. The overloads convert
 * to an unsigned type of the same width and pass through PutLittleEndian or the single-byte Write
 * to Put, which throws once the stream has failed. Nothing marks a value's type, so the overload
 * chosen at the call decides how many bytes go out.
 */
#include "game/persistence/binary_writer.h"

#include <bit>
#include <ostream>
#include <stdexcept>

namespace bassline {

void BinaryWriter::Put(const std::uint8_t* bytes, std::size_t count) {
    out_.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    if (!out_) throw std::runtime_error("cannot write the save record");
}

template <class U>
void BinaryWriter::PutLittleEndian(U value) {
    std::uint8_t bytes[sizeof(U)];
    for (std::size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    Put(bytes, sizeof(U));
}

// The cast picks the one-byte overload; a plain 1 or 0 would be an int and write four bytes.
void BinaryWriter::Write(bool value) { Write(static_cast<std::uint8_t>(value ? 1 : 0)); }
void BinaryWriter::Write(std::uint8_t value) { Put(&value, 1); }
void BinaryWriter::Write(std::int8_t value) { Write(static_cast<std::uint8_t>(value)); }
void BinaryWriter::Write(std::int16_t value) { PutLittleEndian(static_cast<std::uint16_t>(value)); }
void BinaryWriter::Write(std::uint16_t value) { PutLittleEndian(value); }
void BinaryWriter::Write(std::int32_t value) { PutLittleEndian(static_cast<std::uint32_t>(value)); }
void BinaryWriter::Write(std::uint32_t value) { PutLittleEndian(value); }
void BinaryWriter::Write(std::int64_t value) { PutLittleEndian(static_cast<std::uint64_t>(value)); }
void BinaryWriter::Write(std::uint64_t value) { PutLittleEndian(value); }
void BinaryWriter::Write(float value) { PutLittleEndian(std::bit_cast<std::uint32_t>(value)); }
void BinaryWriter::Write(double value) { PutLittleEndian(std::bit_cast<std::uint64_t>(value)); }

void BinaryWriter::Write(std::string_view value) {
    // The count is written as a signed 32-bit value; a larger size would turn negative.
    if (value.size() > 0x7FFFFFFF) throw std::length_error("string too long for the save record");
    Write7BitEncodedInt(static_cast<std::int32_t>(value.size()));
    Put(reinterpret_cast<const std::uint8_t*>(value.data()), value.size());
}

void BinaryWriter::Write7BitEncodedInt(std::int32_t value) {
    // Unsigned, so the shift brings in zeros and the loop ends for negative values too: -1 becomes
    // FF FF FF FF 0F.
    auto rest = static_cast<std::uint32_t>(value);
    while (rest >= 0x80) {
        Write(static_cast<std::uint8_t>(rest | 0x80));
        rest >>= 7;
    }
    Write(static_cast<std::uint8_t>(rest));
}

void BinaryWriter::Flush() {
    out_.flush();
    if (!out_) throw std::runtime_error("cannot write the save record");
}

}  // namespace bassline
