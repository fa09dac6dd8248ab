#pragma once
// The plain record of a saveable asset, written as .NET's BinaryWriter writes it: integers and
// floating-point values little-endian, bool as one byte, strings as a 7-bit encoded byte count
// followed by UTF-8.
#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace bassline {

class BinaryWriter {
public:
    explicit BinaryWriter(std::ostream& out) : out_(out) {}

    void Write(bool value);
    void Write(std::uint8_t value);
    void Write(std::int8_t value);
    void Write(std::int16_t value);
    void Write(std::uint16_t value);
    void Write(std::int32_t value);
    void Write(std::uint32_t value);
    void Write(std::int64_t value);
    void Write(std::uint64_t value);
    void Write(float value);
    void Write(double value);
    void Write(std::string_view value);  // byte count (7-bit encoded), then the bytes
    void Write(const char* value) { Write(std::string_view(value)); }
    void Write7BitEncodedInt(std::int32_t value);
    // Raises std::runtime_error when the stream has failed.
    void Flush();

private:
    void Put(const std::uint8_t* bytes, std::size_t count);
    template <class U>
    void PutLittleEndian(U value);

    std::ostream& out_;
};

}  // namespace bassline
