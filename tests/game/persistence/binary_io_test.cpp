/*
 * Checks the binary format used for saves, first as exact bytes and then as a round trip. The
 * writer is run on a memory stream and its output compared with fixed byte lists. The reader is
 * then fed bytes from that same writer, and last data that stops too early, which must end in
 * EndOfStreamException and not in a partial value.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "game/persistence/binary_reader.h"
#include "game/persistence/binary_writer.h"

namespace bassline {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the given calls on a fresh writer and returns what reached the stream. The string serves
// only as a byte buffer, so zero bytes inside it are kept.
template <class F>
Bytes Written(F write) {
    std::ostringstream out;
    BinaryWriter writer(out);
    write(writer);
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

// The bytes .NET's BinaryWriter gives for the same calls.
TEST(BinaryWriter, WritesLikeDotNet) {
    struct Case {
        const char* name;
        std::function<void(BinaryWriter&)> write;
        Bytes bytes;
    };
    // Numbers go low byte first. A string's prefix counts bytes, not characters, so the two-byte é
    // makes the length 3. The 7-bit form stores seven bits per byte, lowest first, with the top
    // bit set while more follow: 300 is 2 * 128 + 44, giving 0x2C | 0x80 = 0xAC and then 0x02. A
    // negative number is written as its unsigned 32 bits and takes five bytes.
    const Case cases[] = {
        {"int32", [](BinaryWriter& w) { w.Write(std::int32_t{0x01020304}); }, {0x04, 0x03, 0x02, 0x01}},
        {"int32 -2", [](BinaryWriter& w) { w.Write(std::int32_t{-2}); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"int64", [](BinaryWriter& w) { w.Write(std::int64_t{-1}); }, Bytes(8, 0xFF)},
        {"uint16", [](BinaryWriter& w) { w.Write(std::uint16_t{0xABCD}); }, {0xCD, 0xAB}},
        {"bool", [](BinaryWriter& w) { w.Write(true); w.Write(false); }, {0x01, 0x00}},
        {"float 1", [](BinaryWriter& w) { w.Write(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"double -2", [](BinaryWriter& w) { w.Write(-2.0); }, {0, 0, 0, 0, 0, 0, 0x00, 0xC0}},
        {"string", [](BinaryWriter& w) { w.Write("h\xc3\xa9"); }, {0x03, 'h', 0xC3, 0xA9}},
        {"7-bit 300", [](BinaryWriter& w) { w.Write7BitEncodedInt(300); }, {0xAC, 0x02}},
        {"7-bit -1", [](BinaryWriter& w) { w.Write7BitEncodedInt(-1); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const Case& c : cases) EXPECT_EQ(Written(c.write), c.bytes) << c.name;
    // A length of 200 no longer fits in seven bits, so the prefix takes two bytes: 2 + 200 = 202.
    EXPECT_EQ(Written([](BinaryWriter& w) { w.Write(std::string(200, 'x')); }).size(), 202u);
}

TEST(BinaryReader, ReadsWhatTheWriterWrote) {
    const Bytes bytes = Written([](BinaryWriter& w) {
        w.Write(std::int32_t{-123456});
        w.Write(std::uint64_t{0xFC010203040506CFull});
        w.Write(true);
        w.Write(3.5f);
        w.Write(std::string(300, 'q'));
        w.Write(std::int16_t{-7});
    });
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    BinaryReader reader(in);
    EXPECT_EQ(reader.ReadInt32(), -123456);
    EXPECT_EQ(reader.ReadUInt64(), 0xFC010203040506CFull);
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadSingle(), 3.5f);
    EXPECT_EQ(reader.ReadString(), std::string(300, 'q'));
    EXPECT_EQ(reader.ReadInt16(), -7);
    // One more read must fail, which shows that the reads above consumed exactly what was written.
    EXPECT_THROW(reader.ReadByte(), EndOfStreamException);
}

TEST(BinaryReader, TheEndOfTheDataIsAnEndOfStreamException) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(BinaryReader&)> read;
    };
    // The huge length decodes to 0x7FFFFFFF, the largest int32, with a single byte behind it. The
    // reader must report the end of the data here too.
    const Case cases[] = {
        {"int32 from 2 bytes", {1, 2}, [](BinaryReader& r) { r.ReadInt32(); }},
        {"int32 from nothing", {}, [](BinaryReader& r) { r.ReadInt32(); }},
        {"string longer than the data", {5, 'a', 'b'}, [](BinaryReader& r) { r.ReadString(); }},
        {"a huge string length", {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}, [](BinaryReader& r) { r.ReadString(); }},
    };
    for (const Case& c : cases) {
        std::istringstream in(std::string(c.bytes.begin(), c.bytes.end()));
        BinaryReader reader(in);
        EXPECT_THROW(c.read(reader), EndOfStreamException) << c.name;
    }
}

}  // namespace
}  // namespace bassline
