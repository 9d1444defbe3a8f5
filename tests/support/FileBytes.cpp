/*
 * Reads, replaces and generates whole files' worth of bytes for tests, in binary mode so that
 * nothing is translated.
 */
#include "FileBytes.h"

#include <fstream>
#include <iterator>
#include <random>

namespace testsupport {

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes can be read back on
    // return.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

}  // namespace testsupport
