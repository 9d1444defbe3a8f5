#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace testsupport {

/// The whole file (empty when it cannot be read).
std::string bytesOf(const std::filesystem::path& path);
/// Replaces the file with `bytes`.
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
/// `n` bytes of noise, the same for the same seed.
std::string randomBytes(std::size_t n, unsigned seed = 15);

}  // namespace testsupport
