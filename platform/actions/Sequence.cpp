/*
 * Plays steps in order by comparing elapsed time with each step's cumulative end. Starting only
 * resets the position; update starts a step when its turn comes, runs it to its end and moves on
 * within the same call. Stopping reaches only the step in progress.
 */
#include "platform/actions/Sequence.h"

#include <limits>

namespace platform {

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> steps, std::vector<double> ends, float duration)
    : FiniteTimeAction(duration), steps_(std::move(steps)), ends_(std::move(ends)) {}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> steps) {
    return createWithArray(std::vector<FiniteTimeAction*>(steps));
}

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& steps) {
    std::vector<RefPtr<FiniteTimeAction>> held;
    std::vector<double> ends;
    double total = 0;
    for (FiniteTimeAction* s : steps) {
        // Skipping nulls in both lists keeps steps_ and ends_ matched by index.
        if (!s) continue;
        total += s->getDuration();
        held.emplace_back(s);
        ends.push_back(total);
    }
    auto* a = new Sequence(std::move(held), std::move(ends), static_cast<float>(total));
    a->autorelease();
    return a;
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Steps aren't started here, so one that reads the node's position at its start sees what
    // earlier steps left.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < steps_.size() && currentStarted_ && steps_[current_]->isRunning()) steps_[current_]->stop();
    currentStarted_ = false;
    FiniteTimeAction::stop();
}

void Sequence::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    const double duration = getDuration();
    // At the end every step finishes, whatever rounding the float total carries.
    const double now = t >= 1 ? std::numeric_limits<double>::infinity() : static_cast<double>(t) * duration;
    RefPtr<Sequence> self(this);
    const unsigned long run = getRunCount();
    while (current_ < steps_.size()) {
        FiniteTimeAction* s = steps_[current_].get();
        const double end = ends_[current_];
        const double begin = end - s->getDuration();
        if (now < begin) return;
        if (!currentStarted_) {
            s->startWithTarget(target);
            currentStarted_ = true;
        }
        // A zero-length step has begin equal to end and never gets here, which avoids dividing by
        // zero. With steps of 1 and 2 seconds, t = 0.5 is 1.5 seconds, so the second step gets
        // 0.25.
        if (now < end) {
            s->update(static_cast<float>((now - begin) / s->getDuration()));
            return;
        }
        s->update(1);
        // A call back may have stopped this sequence (or removed its node), or run it again.
        if (!isRunning() || getRunCount() != run) return;
        if (s->isRunning()) s->stop();
        ++current_;
        currentStarted_ = false;
    }
}

}  // namespace platform
