#pragma once

#include <initializer_list>
#include <vector>

#include "platform/actions/FiniteTimeAction.h"
#include "platform/base/RefPtr.h"

namespace platform {

/// \brief Runs its steps one after another; its duration is the exact sum of theirs.
///
/// Every step whose end falls inside one frame runs to its end in that frame, in order, so steps
/// shorter than a frame (and instant call backs) cost no extra frames.
class Sequence : public FiniteTimeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> steps);
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& steps);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    std::size_t getStepCount() const { return steps_.size(); }

private:
    Sequence(std::vector<RefPtr<FiniteTimeAction>> steps, std::vector<double> ends, float duration);
    std::vector<RefPtr<FiniteTimeAction>> steps_;
    std::vector<double> ends_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace platform
