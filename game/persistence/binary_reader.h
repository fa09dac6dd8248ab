#pragma once
// Reads what BinaryWriter writes (the layout of .NET's BinaryReader). Reading past the end of
// the data raises EndOfStreamException; the value read into is then left as it was.
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace bassline {

class EndOfStreamException : public std::runtime_error {
public:
    EndOfStreamException() : std::runtime_error("Unable to read beyond the end of the stream.") {}
};

class BinaryReader {
public:
    explicit BinaryReader(std::istream& in) : in_(in) {}

    bool ReadBoolean();
    std::uint8_t ReadByte();
    std::int8_t ReadSByte();
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
    std::uint64_t ReadUInt64();
    float ReadSingle();
    double ReadDouble();
    std::string ReadString();
    std::int32_t Read7BitEncodedInt();

private:
    void Take(std::uint8_t* bytes, std::size_t count);
    template <class U>
    U TakeLittleEndian();

    std::istream& in_;
};

}  // namespace bassline
