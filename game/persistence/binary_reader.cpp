/*
 * Decodes the primitive values of a save record from a stream, one after another. Every read ends
 * in Take, which fills the request or throws; TakeLittleEndian builds the wider integers, and the
 * signed and floating-point readers reinterpret its unsigned result. The data carries no type
 * marks, so fields must be read in the order and with the types they were written.
 */
#include "game/persistence/binary_reader.h"

#include <bit>
#include <istream>
#include <vector>

namespace bassline {

void BinaryReader::Take(std::uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    in_.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count));
    // Tested before the count, so that a failing stream is not reported as the end of the data.
    if (in_.bad()) throw std::runtime_error("cannot read the save record");
    if (static_cast<std::size_t>(in_.gcount()) != count) throw EndOfStreamException();
}

template <class U>
U BinaryReader::TakeLittleEndian() {
    std::uint8_t bytes[sizeof(U)];
    Take(bytes, sizeof(U));
    U value = 0;
    // Shifting gives the same value on any host byte order: 2C 01 becomes 0x2C | 0x01 << 8 = 300.
    for (std::size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
    return value;
}

bool BinaryReader::ReadBoolean() { return ReadByte() != 0; }

std::uint8_t BinaryReader::ReadByte() {
    std::uint8_t b = 0;
    Take(&b, 1);
    return b;
}

std::int8_t BinaryReader::ReadSByte() { return static_cast<std::int8_t>(ReadByte()); }
std::int16_t BinaryReader::ReadInt16() { return static_cast<std::int16_t>(TakeLittleEndian<std::uint16_t>()); }
std::uint16_t BinaryReader::ReadUInt16() { return TakeLittleEndian<std::uint16_t>(); }
std::int32_t BinaryReader::ReadInt32() { return static_cast<std::int32_t>(TakeLittleEndian<std::uint32_t>()); }
std::uint32_t BinaryReader::ReadUInt32() { return TakeLittleEndian<std::uint32_t>(); }
std::int64_t BinaryReader::ReadInt64() { return static_cast<std::int64_t>(TakeLittleEndian<std::uint64_t>()); }
std::uint64_t BinaryReader::ReadUInt64() { return TakeLittleEndian<std::uint64_t>(); }
float BinaryReader::ReadSingle() { return std::bit_cast<float>(TakeLittleEndian<std::uint32_t>()); }
double BinaryReader::ReadDouble() { return std::bit_cast<double>(TakeLittleEndian<std::uint64_t>()); }

std::int32_t BinaryReader::Read7BitEncodedInt() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t b = ReadByte();
        // Four bytes fill bits 0 to 27, so the fifth may hold 4 bits and no continuation flag. AC
        // 02 ends earlier: 0x2C + (2 << 7) = 300.
        if (shift == 28 && b > 0x0F) throw std::runtime_error("bad 7-bit encoded integer in the save record");
        value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return static_cast<std::int32_t>(value);
    }
    throw std::runtime_error("bad 7-bit encoded integer in the save record");
}

std::string BinaryReader::ReadString() {
    const std::int32_t length = Read7BitEncodedInt();
    if (length < 0) throw std::runtime_error("negative string length in the save record");
    std::string text;
    // Grow as the data arrives, so a damaged length cannot ask for gigabytes up front.
    constexpr std::size_t kChunk = 4096;
    std::size_t remaining = static_cast<std::size_t>(length);
    while (remaining > 0) {
        const std::size_t count = remaining < kChunk ? remaining : kChunk;
        const std::size_t at = text.size();
        // A 5000-byte string takes two rounds, 4096 then 904.
        text.resize(at + count);
        Take(reinterpret_cast<std::uint8_t*>(text.data() + at), count);
        remaining -= count;
    }
    return text;
}

}  // namespace bassline
