/*
 * Shows how much of a list is visible and where, and scrolls the list when the thumb is dragged.
 * The owner attaches a view with setScrollView(), gives the sizes with setLength() and then
 * reports each offset with setBarPosision(). That order matters, because placing the thumb relies
 * on the content length, thumb height and visibility that setLength() leaves behind. A drag goes
 * the other way: it changes only the view's offset, and the thumb moves when the owner reports the
 * new one.
 */
#include "UI/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "UI/ControlButtonCustom.h"
#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/ScrollView.h"

namespace myui {

ScrollBar* ScrollBar::create() {
    auto* bar = new ScrollBar();
    bar->autorelease();
    // The bar is passed as the owner, so its sprites and handler are bound during loading. If the
    // document cannot be read, the bar is still returned without sprites, which is why the methods
    // check them.
    if (platform::Node* root = platform::layout::LayoutReader::load(
            std::string("kivo/alchemy/") + kLayoutName, bar, createCustomClassLibrary()))
        bar->addChild(root);
    return bar;
}

ScrollBar::~ScrollBar() = default;

void ScrollBar::setBackgroundSprite(platform::Scale9Sprite* sprite) {
    backgroundSprite_ = sprite;
}
void ScrollBar::setBarSprite(ControlButtonCustom* bar) {
    barSprite_ = bar;
}
void ScrollBar::setScrollView(platform::ScrollView* view) {
    scrollView_ = view;
}

bool ScrollBar::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "backgroundSprite") return MYUI_BIND_MEMBER(backgroundSprite_, node), true;
    if (name == "barSprite") return MYUI_BIND_MEMBER(barSprite_, node), true;
    return false;
}

bool ScrollBar::onAssignCustomProperty(platform::Ref* target, const std::string& name,
                                       const platform::layout::CustomValue& value) {
    // get_if yields null when the value is not an int, so a "length" of another type is refused
    // like an unknown property.
    const int* length = std::get_if<int>(&value);
    if (target != this || name != "length" || !length) return false;
    setTrackLength(static_cast<float>(*length));
    return true;
}

platform::layout::MenuHandler ScrollBar::onResolveMenuItemHandler(platform::Ref*, const std::string&) {
    return {};
}

platform::layout::ControlHandler ScrollBar::onResolveControlHandler(platform::Ref* target,
                                                                    const std::string& name, std::uint32_t) {
    if (target != this || name != "onButtonEvent") return {};
    return [this](platform::Ref* sender, std::uint32_t event) { onButtonEvent(sender, event); };
}

// The length is stored even without a track sprite, so setLength() can apply it once the sprite is
// bound. The sprite keeps its width.
void ScrollBar::setTrackLength(float length) {
    trackLength_ = length;
    if (backgroundSprite_)
        backgroundSprite_->setPreferredSize(
            platform::Size(backgroundSprite_->getContentSize().width, length));
}

void ScrollBar::setLength(float trackLength, float contentLength, float viewLength) {
    setTrackLength(trackLength);
    setLength(contentLength, viewLength);
}

// With a track of 200, a content of 400 and a view of 100 the ratio is 0.25 and the thumb is 50
// high. If the view covers the content, the ratio is clamped to 1 and the thumb is hidden.
void ScrollBar::setLength(float contentLength, float viewLength) {
    contentLength_ = contentLength;
    viewLength_ = viewLength;
    setTrackLength(trackLength_);
    // An empty tab has no content: nothing to scroll, and no division by a zero length.
    ratio_ = contentLength > 0 ? std::clamp(viewLength / contentLength, 0.0f, 1.0f) : 1.0f;
    // Clamping lets NaN through, as its comparisons are all false; such sizes count as fully
    // visible.
    if (std::isnan(ratio_)) ratio_ = 1;
    if (!barSprite_) return;
    barSprite_->setPreferredSize(platform::Size(barSprite_->getContentSize().width, ratio_ * trackLength_));
    barSprite_->setVisible(ratio_ < 1);
    // The position is reset here because setBarPosision() ignores a hidden thumb and would leave
    // the old value.
    if (ratio_ >= 1) {
        barPosition_ = 0;
        barSprite_->setPositionY(0);
    }
}

// The thumb's centre moves between -half and half around the middle of the track. With track 200,
// thumb 50 and content 400, half is 75: offset 0 gives -75, the bottom, and offset 300 gives 150 -
// 75 = 75, the top.
void ScrollBar::setBarPosision(float offset) {
    if (!barSprite_ || !barSprite_->isVisible()) return;
    const float track = backgroundSprite_ ? backgroundSprite_->getContentSize().height : trackLength_;
    const float half = (track - barSprite_->getContentSize().height) * 0.5f;
    float y = 0;
    if (contentLength_ > 0 && track > 0)
        y = std::clamp(offset / (contentLength_ / track) - half, -half, half);
    if (std::isnan(y)) y = 0;
    barSprite_->setPositionY(y);
    barPosition_ = y;
}

void ScrollBar::onButtonEvent(platform::Ref*, std::uint32_t) {
    if (!barSprite_) return;
    barSprite_->setDragCancel(false);
    barSprite_->setSwallowsTouches(true);
    // contentLength_ is a divisor below, so dragging does nothing until setLength() has been given
    // some content.
    if (!scrollView_ || contentLength_ <= 0) return;
    platform::Node* container = scrollView_->getContainer();
    if (!container) return;
    const float containerHeight = container->getContentSize().height;
    const float viewHeight = scrollView_->getViewSize().height;
    // The sign is reversed because the content moves against the thumb: dragging up lowers the
    // view's offset and brings the upper part into sight.
    const float delta = -(barSprite_->getTouchLocation().y - barSprite_->getTouchPreviousLocation().y) *
                        (containerHeight / contentLength_);
    const platform::Point offset = scrollView_->getContentOffset();
    float t = offset.y + delta;
    t = std::max(t, -(containerHeight - viewHeight));
    const float y = std::min(t + delta, 0.0f);
    scrollView_->setContentOffset(platform::Point(offset.x, y), false);
}

}  // namespace myui
