#pragma once

#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace platform {

enum class ProgressTimerType { Radial, Bar };

/// \brief Shows part of a sprite by percentage: a bar growing from the midpoint along the change
/// rate, or a radial sweep.
class ProgressTimer : public Node {
public:
    /// Null without a sprite.
    static ProgressTimer* create(Sprite* sprite);

    const char* getKindName() const override { return "ProgressTimer"; }
    std::string getDescription() const override;

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);
    void setType(ProgressTimerType type) { type_ = type; }
    ProgressTimerType getType() const { return type_; }
    /// Clamped to 0…100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    /// Where the bar starts (or the radial centre), as a fraction of the size.
    void setMidpoint(const Point& midpoint);
    const Point& getMidpoint() const { return midpoint_; }
    /// How much each axis grows with the percentage ((1, 0): only the width).
    void setBarChangeRate(const Point& rate);
    const Point& getBarChangeRate() const { return changeRate_; }
    void setReverseProgress(bool reverse) { reverse_ = reverse; }
    bool isReverseProgress() const { return reverse_; }
    /// The part of the content rectangle a bar shows now (node space).
    Rect getBarRect() const;

protected:
    ProgressTimer();

private:
    RefPtr<Sprite> sprite_;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    float percentage_ = 0;
    Point midpoint_{0.5f, 0.5f};
    Point changeRate_{1, 1};
    bool reverse_ = false;
};

}  // namespace platform
