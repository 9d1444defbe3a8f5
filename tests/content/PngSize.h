#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace contenttest {

/// \brief A picture's pixel size as its PNG header states it.
struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    /// Empty when the file is missing or is not a PNG.
    static std::optional<PngSize> read(const std::filesystem::path& file);
};

}  // namespace contenttest
