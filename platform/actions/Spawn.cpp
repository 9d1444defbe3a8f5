/*
 * Starts all its actions together and gives each its own progress from the shared elapsed time.
 * Shorter ones are stopped and marked finished as their time runs out, while the rest carry on.
 */
#include "platform/actions/Spawn.h"

#include <algorithm>
#include <limits>

namespace platform {

// The flags are sized from actions_, not the moved-from parameter, so actions_ must stay declared
// before finished_.
Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
    : FiniteTimeAction(duration), actions_(std::move(actions)), finished_(actions_.size(), false) {}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithArray(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> held;
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        longest = std::max(longest, a->getDuration());
        held.emplace_back(a);
    }
    auto* s = new Spawn(std::move(held), longest);
    s->autorelease();
    return s;
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i] && actions_[i]->isRunning()) actions_[i]->stop();
    FiniteTimeAction::stop();
}

void Spawn::update(float t) {
    if (!getTarget()) return;
    RefPtr<Spawn> self(this);
    const unsigned long run = getRunCount();
    // Infinity at the end finishes every action despite float rounding.
    const double now = t >= 1 ? std::numeric_limits<double>::infinity() : static_cast<double>(t) * getDuration();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        const double d = a->getDuration();
        // A zero duration always counts as ended, so the division is skipped. With durations 2 and
        // 4, t = 0.5 ends the first and gives the second 0.5.
        const bool ends = now >= d;
        a->update(ends ? 1.0f : static_cast<float>(now / d));
        // After a stop or restart from inside the update, the flags must not be touched.
        if (!isRunning() || getRunCount() != run) return;
        if (ends) {
            finished_[i] = true;
            if (a->isRunning()) a->stop();
        }
    }
}

}  // namespace platform
