/*
 * Whole-file byte access for tests; failures arrive as exceptions, not as return values.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace bassline::test {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace bassline::test
