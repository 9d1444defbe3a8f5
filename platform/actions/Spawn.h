#pragma once

#include <initializer_list>
#include <vector>

#include "platform/actions/FiniteTimeAction.h"
#include "platform/base/RefPtr.h"

namespace platform {

/// \brief Runs its actions side by side; lasts as long as the longest.
class Spawn : public FiniteTimeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, float duration);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

}  // namespace platform
