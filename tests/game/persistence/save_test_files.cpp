/*
 * Fills a buffer from a 32-bit xorshift generator; the fixed seed makes runs repeatable and is
 * nonzero because zero would stay zero.
 */
#include "save_test_files.h"

namespace bassline::test {

std::vector<std::uint8_t> PatternBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::uint32_t state = 2463534242u;
    for (auto& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<std::uint8_t>(state);
    }
    return bytes;
}

}  // namespace bassline::test
