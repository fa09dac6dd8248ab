#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/crypto/bytes.h"

struct evp_md_ctx_st;

namespace bassline::crypto {

// Incremental SHA-256: Update any number of times, then Final once.
class Sha256 {
public:
    static constexpr std::size_t DigestSize = 32;
    using Digest = std::array<std::uint8_t, DigestSize>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(ByteSpan data);
    Digest Final();

    static Digest Of(ByteSpan data);

private:
    evp_md_ctx_st* ctx_ = nullptr;
    bool finished_ = false;
};

}  // namespace bassline::crypto
