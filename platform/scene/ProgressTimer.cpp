/*
 * Holds a sprite and a percentage, and works out which part of the content rectangle a bar shows.
 * The setters clamp what they are given, so getBarRect uses the stored values as they are.
 */
#include "platform/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

ProgressTimer::ProgressTimer() { setAnchorPoint(Point(0.5f, 0.5f)); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* p = new ProgressTimer();
    p->autorelease();
    p->setSprite(sprite);
    return p;
}

std::string ProgressTimer::getDescription() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "percentage=%g type=%s", static_cast<double>(percentage_),
                  type_ == ProgressTimerType::Bar ? "bar" : "radial");
    std::string d = buf;
    if (sprite_ && sprite_->getTexture()) d += " texture=\"" + sprite_->getTexture()->getKey() + "\"";
    return d;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // Taken once: a later resize of the sprite is not followed here.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN falls to 0 rather than poisoning the drawn rectangle.
    percentage_ = std::isnan(percentage) ? 0 : std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Point& midpoint) {
    midpoint_ = Point(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Point& rate) {
    changeRate_ = Point(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

Rect ProgressTimer::getBarRect() const {
    const Size s = getContentSize();
    const float alpha = (reverse_ ? 100 - percentage_ : percentage_) / 100;
    // Along an axis that does not change, the full extent is shown.
    const float fx = changeRate_.x * alpha + (1 - changeRate_.x);
    // With size 200 x 100, 25 percent, rate (1, 0) and midpoint (0, 0.5), fx is 0.25 and fy is 1,
    // so the bar is (0, 0, 50, 100).
    const float fy = changeRate_.y * alpha + (1 - changeRate_.y);
    const float w = s.width * fx, h = s.height * fy;
    // The midpoint shares out the unfilled space: 0 puts it all after the bar, 1 all before it.
    const float x = (s.width - w) * midpoint_.x;
    const float y = (s.height - h) * midpoint_.y;
    return {x, y, w, h};
}

}  // namespace platform
