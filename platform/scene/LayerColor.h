#pragma once

#include "platform/scene/BlendFunc.h"
#include "platform/scene/Layer.h"

namespace platform {

/// \brief A layer filled with one colour at an opacity (dimmers, backdrops, line segments).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    /// Window-sized.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    const char* getKindName() const override { return "LayerColor"; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

protected:
    LayerColor() = default;

private:
    BlendFunc blend_{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
};

}  // namespace platform
