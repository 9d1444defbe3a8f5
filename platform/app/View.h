#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace platform {

enum class ResolutionPolicy {
    /// The whole design area visible, scaled uniformly and letter-boxed.
    ShowAll,
};

/// \brief The device surface: frame size in pixels, maximum texture size and the design resolution.
///
/// Under show-all the window, the visible area and the design area are the same size and the
/// visible origin is (0, 0); the design area is centred in the frame with bars on two sides.
class View : public Ref {
public:
    static View* create(const Size& frameSize, int maxTextureSize = 4096);

    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setMaxTextureSize(int pixels) { maxTextureSize_ = pixels; }
    int getMaxTextureSize() const { return maxTextureSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The frame size until a design resolution is set.
    Size getDesignResolutionSize() const;
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// Pixels per design point (the same on both axes under show-all).
    float getScale() const;
    /// Where the design area lies in the frame, in pixels from the frame's lower-left corner.
    Rect getViewportRect() const;
    /// A frame point in pixels from the top-left corner (as touch screens report) to design points.
    Point convertFramePointToDesign(const Point& pixels) const;

private:
    View(const Size& frameSize, int maxTextureSize) : frameSize_(frameSize), maxTextureSize_(maxTextureSize) {}
    Size frameSize_;
    Size designSize_;
    bool designSet_ = false;
    int maxTextureSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
};

}  // namespace platform
