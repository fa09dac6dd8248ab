/*
 * Turns a save payload into an encrypted container and back, over streams or files. EncryptFile
 * and DecryptFile open the files and leave the work to Encrypt and Decrypt, which pass the payload
 * in chunks through EncryptingWriter or DecryptingReader, so memory use does not grow with the
 * save. Both directions derive the key with CreateRijndael and hash the plain payload. They must
 * agree on the order of header, payload and digest, as the record does not name its parts. Closing
 * the writer or reader comes last, because that finishes the cipher's final block.
 */
#include "game/persistence/encryption.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/crypto/cipher_stream.h"
#include "engine/crypto/pbkdf2.h"
#include "engine/crypto/random_bytes.h"
#include "engine/crypto/sha256.h"
#include "engine/platform/file_io.h"
#include "game/persistence/crypto_help_exception.h"

namespace bassline {
namespace {

using crypto::ByteSpan;
using MutableBytes = std::span<std::uint8_t>;

constexpr std::size_t kBlock = 16;
// Two 8-byte words: the payload length, then FcTag.
constexpr std::size_t kRecordHeaderSize = 16;
// Slice the cipher streams work in; their only memory besides the copy buffer.
constexpr std::size_t kSlice = 4096;

void PutLittleEndian64(std::uint8_t* out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t GetLittleEndian64(const std::uint8_t* in) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return value;
}

void WriteAll(std::ostream& out, ByteSpan bytes) {
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::system_error(EIO, std::generic_category(), "cannot write the save data");
}

// Reads until `dst` is full or the stream ends; returns the count read.
std::size_t ReadSome(std::istream& in, MutableBytes dst) {
    in.read(reinterpret_cast<char*>(dst.data()), static_cast<std::streamsize>(dst.size()));
    // Reaching the end sets failbit as well as eofbit, so only badbit counts as an error here. A
    // further call at the end returns 0, which the callers use to stop.
    if (in.bad()) throw std::system_error(EIO, std::generic_category(), "cannot read the save data");
    return static_cast<std::size_t>(in.gcount());
}

// Encrypts everything written to it into `out`; Close writes the padded last block.
class EncryptingWriter {
public:
    EncryptingWriter(std::ostream& out, ByteSpan key, ByteSpan iv)
        : out_(out), cipher_(crypto::CipherAlgorithm::Aes256Cbc, crypto::CipherDirection::Encrypt, key, iv) {}

    void Write(ByteSpan data) {
        while (!data.empty()) {
            const ByteSpan slice = data.first(std::min(data.size(), kSlice));
            WriteAll(out_, ByteSpan(scratch_.data(), cipher_.Update(slice, scratch_)));
            data = data.subspan(slice.size());
        }
    }

    // No destructor does this, so a writer that is dropped without Close leaves the container
    // without its last block.
    void Close() { WriteAll(out_, ByteSpan(scratch_.data(), cipher_.Final(scratch_))); }

private:
    std::ostream& out_;
    crypto::CipherStream cipher_;
    // One block larger than a slice, to leave room for bytes the cipher held back from an earlier
    // one.
    std::array<std::uint8_t, kSlice + kBlock> scratch_{};
};

// Decrypts `in` to its end on demand. Read fills the request unless the cipher text ends first.
class DecryptingReader {
public:
    DecryptingReader(std::istream& in, ByteSpan key, ByteSpan iv)
        : in_(in), cipher_(crypto::CipherAlgorithm::Aes256Cbc, crypto::CipherDirection::Decrypt, key, iv) {}

    std::size_t Read(MutableBytes dst) {
        std::size_t done = 0;
        while (done < dst.size()) {
            if (next_ == end_) {
                // A successful refill can still yield no plain bytes, since the cipher may hold
                // back a block; the loop then tests again and does not take that for the end.
                if (!Refill()) break;
                continue;
            }
            const std::size_t count = std::min(end_ - next_, dst.size() - done);
            std::copy_n(plain_.begin() + static_cast<std::ptrdiff_t>(next_), count, dst.begin() + static_cast<std::ptrdiff_t>(done));
            next_ += count;
            done += count;
        }
        return done;
    }

    // Runs the cipher to the end of its input so that damaged padding is reported; anything
    // left after the record is ignored.
    void Close() {
        while (Refill()) next_ = end_;
    }

private:
    // False once the input and the final block are used up.
    bool Refill() {
        if (finished_) return false;
        next_ = 0;
        const std::size_t got = ReadSome(in_, cipherText_);
        // The first empty read runs Final, and finished_ keeps it from running twice. Final may
        // yield nothing, when the last block is all padding.
        if (got == 0) {
            finished_ = true;
            end_ = cipher_.Final(plain_);
            return end_ > 0;
        }
        end_ = cipher_.Update(ByteSpan(cipherText_.data(), got), plain_);
        return true;
    }

    std::istream& in_;
    crypto::CipherStream cipher_;
    std::array<std::uint8_t, kSlice> cipherText_{};
    std::array<std::uint8_t, kSlice + kBlock> plain_{};
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    bool finished_ = false;
};

// Wipes the derived key however the call ends.
struct KeyWipe {
    // A reference, so the caller's own key is wiped and not a copy. Declare the wipe after the
    // key, so that it is destroyed first.
    Encryption::Key& key;
    ~KeyWipe() { crypto::Cleanse(key); }
};

std::ifstream OpenForReading(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    return in;
}

std::ofstream OpenForWriting(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) throw std::system_error(errno, std::generic_category(), "cannot create " + path.string());
    return out;
}

void CloseWritten(std::ofstream& out, const std::filesystem::path& path) {
    // Closed by hand because buffered bytes may fail to reach the file only now, and the stream's
    // destructor would not report it.
    out.close();
    if (out.fail()) throw std::system_error(EIO, std::generic_category(), "cannot write " + path.string());
}

}  // namespace

// The IV and salt go out unencrypted, as Decrypt needs both before it can set up the cipher.
// Header, payload and digest then form one cipher text. A 5-byte payload makes 16 + 5 + 32 = 53
// bytes, padded to 64; with IV and salt the container takes 96.
void Encryption::Encrypt(std::istream& in, std::int64_t length, std::ostream& out, std::string_view password) {
    if (length < 0) throw std::invalid_argument("save payload length is negative");
    std::vector<std::uint8_t> buffer(BufferSize);
    const std::vector<std::uint8_t> iv = GenerateRandomBytes(IvSize);
    const std::vector<std::uint8_t> salt = GenerateRandomBytes(SaltSize);
    Key key = CreateRijndael(password, salt);
    KeyWipe wipe{key};

    WriteAll(out, iv);
    WriteAll(out, salt);
    EncryptingWriter writer(out, key, iv);
    crypto::Sha256 hash;

    std::array<std::uint8_t, kRecordHeaderSize> header{};
    PutLittleEndian64(header.data(), static_cast<std::uint64_t>(length));
    PutLittleEndian64(header.data() + 8, FcTag);
    writer.Write(header);

    std::int64_t total = 0;
    while (const std::size_t got = ReadSome(in, buffer)) {
        const ByteSpan chunk(buffer.data(), got);
        writer.Write(chunk);
        hash.Update(chunk);
        total += static_cast<std::int64_t>(got);
    }
    // The length went out first; a payload that grew or shrank meanwhile would not open again.
    if (total != length) throw std::runtime_error("save payload changed size while it was encrypted");

    // The digest follows the payload, so a single pass over the input is enough.
    writer.Write(hash.Final());
    writer.Close();
}

void Encryption::Decrypt(std::istream& in, std::ostream& out, std::string_view password) {
    std::vector<std::uint8_t> buffer(BufferSize);
    std::array<std::uint8_t, IvSize> iv{};
    std::array<std::uint8_t, SaltSize> salt{};
    if (ReadSome(in, iv) != iv.size() || ReadSome(in, salt) != salt.size())
        throw std::runtime_error("save container is shorter than its header");
    Key key = CreateRijndael(password, salt);
    KeyWipe wipe{key};

    DecryptingReader reader(in, key, iv);
    crypto::Sha256 hash;

    std::array<std::uint8_t, kRecordHeaderSize> header{};
    if (reader.Read(header) != header.size()) throw std::runtime_error("save container ends inside its record header");
    const auto length = static_cast<std::int64_t>(GetLittleEndian64(header.data()));
    // Checked before any payload is written to `out`. A wrong password normally ends here, because
    // the header decrypts to other bytes.
    if (GetLittleEndian64(header.data() + 8) != FcTag) throw CryptoHelpException("File destroyed");

    // A length of 300000 gives 2 full reads (262144 bytes) and a remainder of 37856. The exact
    // split matters: reading further would take digest bytes for payload.
    const std::int64_t fullReads = length / BufferSize;
    const std::int64_t remainder = length % BufferSize;
    std::int64_t total = 0;
    auto copy = [&](std::size_t count) {
        const std::size_t got = reader.Read(MutableBytes(buffer.data(), count));
        const ByteSpan chunk(buffer.data(), got);
        WriteAll(out, chunk);
        hash.Update(chunk);
        total += static_cast<std::int64_t>(got);
        return got == count;
    };
    // A stored length beyond the data stops at its end instead of spinning through empty reads.
    bool whole = true;
    for (std::int64_t i = 0; i < fullReads && whole; ++i) whole = copy(static_cast<std::size_t>(BufferSize));
    if (whole && remainder > 0) copy(static_cast<std::size_t>(remainder));
    const crypto::Sha256::Digest digest = hash.Final();
    // Flushed here so that buffered output which cannot be written is reported as an I/O error.
    out.flush();
    if (!out) throw std::system_error(EIO, std::generic_category(), "cannot write the save data");

    std::array<std::uint8_t, crypto::Sha256::DigestSize> stored{};
    if (reader.Read(stored) != stored.size() || !CheckByteArrays(stored, digest))
        throw CryptoHelpException("File destroyed");
    reader.Close();
    if (total != length) throw CryptoHelpException("File size mismatch");
}

void Encryption::EncryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                             std::string_view password) {
    std::ifstream in = OpenForReading(inFile);
    const auto length = static_cast<std::int64_t>(std::filesystem::file_size(inFile));
    std::filesystem::path partial = outFile;
    // += extends the file name itself, so "a.sav" becomes "a.sav.partial" in the same directory,
    // where a rename can replace the old file.
    partial += ".partial";
    try {
        // Declared inside the try block, so the stream is already closed when the handler removes
        // the partial file.
        std::ofstream out = OpenForWriting(partial);
        Encrypt(in, length, out, password);
        CloseWritten(out, partial);
        // On the disk before it replaces the old save, so a power cut leaves one whole file.
        if (!SyncFileToDisk(partial))
            throw std::system_error(errno ? errno : EIO, std::generic_category(), "cannot flush " + partial.string());
        std::filesystem::rename(partial, outFile);
        // The rename is an entry in the directory, which needs its own sync to last through a
        // power cut.
        SyncDirectoryToDisk(outFile.parent_path());
    } catch (...) {
        std::error_code ignored;
        // The error_code form does not throw on a failed removal, so the first error is the one
        // passed on.
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

void Encryption::DecryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                             std::string_view password) {
    std::ifstream in = OpenForReading(inFile);
    // Opened after the input, so a missing container leaves an existing `outFile` as it was.
    // Opening empties the file, so the two paths must differ.
    std::ofstream out = OpenForWriting(outFile);
    Decrypt(in, out, password);
    CloseWritten(out, outFile);
}

Encryption::Key Encryption::CreateRijndael(std::string_view password, std::span<const std::uint8_t> salt) {
    // The same password and salt give the same key, which is how Decrypt recovers it from the
    // stored salt. Exactly 32 bytes are requested, so the copy below fills the key.
    std::vector<std::uint8_t> derived = crypto::Pbkdf2HmacSha1(password, salt, KeyIterations, Key{}.size());
    Key key{};
    std::copy(derived.begin(), derived.end(), key.begin());
    // The returned copy is the caller's to wipe; both callers here use KeyWipe.
    crypto::Cleanse(derived);
    return key;
}

std::vector<std::uint8_t> Encryption::GenerateRandomBytes(int count) {
    // Without this a negative count would become a huge size in the cast.
    if (count < 0) throw std::invalid_argument("random byte count is negative");
    return crypto::RandomBytes(static_cast<std::size_t>(count));
}

bool Encryption::CheckByteArrays(std::span<const std::uint8_t> b1, std::span<const std::uint8_t> b2) {
    // With both ends given, spans of different lengths compare unequal and neither is read past
    // its end.
    return std::equal(b1.begin(), b1.end(), b2.begin(), b2.end());
}

}  // namespace bassline
