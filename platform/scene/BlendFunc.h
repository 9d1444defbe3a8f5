#pragma once

namespace platform {

enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    DstColor,
    OneMinusDstColor,
};

/// \brief How a drawn picture is mixed with what is below it (source and destination factors).
struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    /// Premultiplied-alpha normal drawing, the default.
    static constexpr BlendFunc normal() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
};

}  // namespace platform
