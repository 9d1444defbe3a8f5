#pragma once

#include <string>

#include "platform/scene/BlendFunc.h"
#include "platform/scene/Node.h"
#include "platform/scene/SpriteFrame.h"
#include "platform/scene/Texture2D.h"

namespace platform {

/// \brief A picture: a rectangle of a texture, tinted by the node colour and mixed by a blend function.
///
/// The content size follows the texture rectangle. Anchor (0.5, 0.5) by default.
class Sprite : public Node {
public:
    /// A sprite with no texture.
    static Sprite* create();
    /// Null when the image cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// Through the sprite-frame cache; null when no such frame or image exists.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    const char* getKindName() const override { return "Sprite"; }
    std::string getDescription() const override;

    /// Replaces the texture and shows all of it.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    /// The shown rectangle of the texture, in points; also becomes the content size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    /// Shows a frame: its texture and rectangle.
    virtual void setDisplayFrame(SpriteFrame* frame);
    /// The current texture and rectangle as a new autoreleased frame.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

protected:
    Sprite();

private:
    RefPtr<Texture2D> texture_;
    Rect textureRect_;
    BlendFunc blend_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace platform
