/*
 * Finds a picture's pixel size from its PNG, GIF or JPEG header without decoding any pixels.
 * Loading reads the whole file, passes the bytes to readSize and stores the result on the texture;
 * when either step fails it returns false and leaves the texture unchanged.
 */
#include "platform/scene/ImageHeaderLoader.h"

#include <cstdint>

#include "platform/files/FileUtils.h"
#include "platform/scene/Texture2D.h"

namespace platform {

namespace {
// The casts through uint8_t stop bytes of 0x80 and above from being sign-extended where char is
// signed. Callers check the length first; bytes 0, 0, 1, 0 give 256.
std::uint32_t be32(const std::string& s, std::size_t i) {
    return (std::uint32_t(std::uint8_t(s[i])) << 24) | (std::uint32_t(std::uint8_t(s[i + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[i + 2])) << 8) | std::uint32_t(std::uint8_t(s[i + 3]));
}
std::uint32_t be16(const std::string& s, std::size_t i) {
    return (std::uint32_t(std::uint8_t(s[i])) << 8) | std::uint32_t(std::uint8_t(s[i + 1]));
}
std::uint32_t le16(const std::string& s, std::size_t i) {
    return std::uint32_t(std::uint8_t(s[i])) | (std::uint32_t(std::uint8_t(s[i + 1])) << 8);
}
// Sizes beyond this are corrupt headers, not images a phone could hold.
constexpr std::uint32_t kMaxSide = 1u << 15;
}  // namespace

std::optional<ImageHeaderLoader::PixelSize> ImageHeaderLoader::readSize(const std::string& b) {
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    // Width and height end at byte 24: 8 of signature, 4 of chunk length, 4 of chunk name, then 4
    // each.
    if (b.size() >= 24 && b.compare(0, 8, kPng, 8) == 0 && b.compare(12, 4, "IHDR") == 0) {
        const std::uint32_t w = be32(b, 16), h = be32(b, 20);
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
        return PixelSize{int(w), int(h)};
    }
    if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
        const std::uint32_t w = le16(b, 6), h = le16(b, 8);
        if (w == 0 || h == 0) return std::nullopt;
        return PixelSize{int(w), int(h)};
    }
    if (b.size() >= 4 && std::uint8_t(b[0]) == 0xFF && std::uint8_t(b[1]) == 0xD8) {
        std::size_t i = 2;
        while (i + 4 <= b.size()) {
            if (std::uint8_t(b[i]) != 0xFF) return std::nullopt;
            const std::uint8_t marker = std::uint8_t(b[i + 1]);
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            const std::uint32_t len = be16(b, i + 2);
            // Frame headers use C0 to CF, except C4, C8 and CC, which carry no picture size.
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (i + 9 > b.size()) return std::nullopt;
                const std::uint32_t h = be16(b, i + 5), w = be16(b, i + 7);
                if (w == 0 || h == 0) return std::nullopt;
                return PixelSize{int(w), int(h)};
            }
            if (len < 2) return std::nullopt;
            // The length counts its own two bytes but not the two marker bytes: a segment at 2
            // with length 16 puts the next at 20. Lengths under 2 were rejected above, so each
            // step moves forward and the scan ends.
            i += 2 + len;
        }
    }
    return std::nullopt;
}

bool ImageHeaderLoader::load(const std::string& fullPath, Texture2D& texture) {
    auto bytes = FileUtils::shared().getDataFromFile(fullPath);
    if (!bytes) return false;
    auto size = readSize(*bytes);
    if (!size) return false;
    texture.setPixelSize(size->wide, size->high);
    return true;
}

}  // namespace platform
