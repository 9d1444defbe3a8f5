/*
 * Reads a picture's size from the first 24 bytes of a PNG, without decoding the image.
 */
#include "PngSize.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace contenttest {

std::optional<PngSize> PngSize::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) {
        return std::nullopt;
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(signature, signature + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR") {
        return std::nullopt;
    }
    auto be32 = [&](int at) {
        // PNG stores numbers with the high byte first: 00 00 01 40 gives 256 + 64 = 320.
        return (std::uint32_t(h[at]) << 24) | (std::uint32_t(h[at + 1]) << 16) | (std::uint32_t(h[at + 2]) << 8) | h[at + 3];
    };
    return PngSize{be32(16), be32(20)};
}

}  // namespace contenttest
