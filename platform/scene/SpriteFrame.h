#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Texture2D.h"

namespace platform {

/// \brief A rectangle of a texture (in points) shown by a sprite: one animation frame or one cell.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    /// A frame of the whole texture.
    static SpriteFrame* create(Texture2D* texture);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    Size getOriginalSize() const { return rect_.size; }
    /// Same texture and rectangle.
    bool isSameAs(const SpriteFrame* other) const;

private:
    SpriteFrame(Texture2D* texture, const Rect& rect) : texture_(texture), rect_(rect) {}
    RefPtr<Texture2D> texture_;
    Rect rect_;
};

}  // namespace platform
