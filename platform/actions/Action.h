#pragma once

#include "platform/base/Ref.h"

namespace platform {

class Node;

/// \brief Something that changes a node over time; run by the action manager once per frame.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Called when the action starts (again) on `target`.
    virtual void startWithTarget(Node* target);
    /// Called when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    /// Advances by `dt` seconds of frame time.
    virtual void step(float dt) = 0;
    /// Sets the state at progress `t` (0 start, 1 end).
    virtual void update(float t);
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    /// The node the action was started on, kept after `stop` (for easing wrappers).
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    /// False once stopped: lets a composite notice that a call back stopped it.
    bool isRunning() const { return target_ != nullptr; }
    /// Counts the starts: a composite that sees it change during a call back knows it was
    /// stopped and run again there, and must not go on with the old run.
    unsigned long getRunCount() const { return runs_; }

protected:
    Action() = default;

private:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
    unsigned long runs_ = 0;
};

}  // namespace platform
