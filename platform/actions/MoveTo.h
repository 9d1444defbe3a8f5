#pragma once

#include "platform/actions/MoveBy.h"

namespace platform {

/// \brief Moves the target to a fixed position.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    const Point& getEndPosition() const { return end_; }

private:
    MoveTo(float duration, const Point& position) : MoveBy(duration, Point()), end_(position) {}
    Point end_;
};

}  // namespace platform
