#pragma once

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/SpriteFrame.h"

namespace platform {

/// \brief A picture cut in nine by cap insets so that it stretches to any preferred size with
/// unscaled corners.
///
/// The content size is the preferred size (the picture's own size until one is set). Cap insets are
/// in points of the picture's rectangle; an empty inset rectangle means the middle third.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    /// Null when the image cannot be loaded.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

    const char* getKindName() const override { return "Scale9Sprite"; }
    std::string getDescription() const override;

    /// Changes the picture; the preferred size is kept if one was set.
    virtual void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    Rect getTextureRect() const { return frame_ ? frame_->getRect() : Rect(); }
    Size getOriginalSize() const { return frame_ ? frame_->getRect().size : Size(); }

    virtual void setPreferredSize(const Size& size);
    /// Same as setting the preferred size.
    void setContentSize(const Size& size) override;
    const Size& getPreferredSize() const { return getContentSize(); }
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    /// The insets in use: the middle third when none were set or when the set ones do not lie
    /// inside the picture (cut there, the edge slices would sample outside it).
    Rect getCapInsets() const;
    /// True when no insets were set or the set ones lie inside the picture.
    bool capInsetsFit() const;

protected:
    Scale9Sprite();

private:
    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    bool preferredSet_ = false;
};

}  // namespace platform
