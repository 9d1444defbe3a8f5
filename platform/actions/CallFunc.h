#pragma once

#include <functional>

#include "platform/actions/FiniteTimeAction.h"

namespace platform {

/// \brief Calls a function once, instantly. The function may remove the node or stop the action.
class CallFunc : public FiniteTimeAction {
public:
    using Function = std::function<void()>;
    static CallFunc* create(Function function);
    void update(float t) override;

private:
    explicit CallFunc(Function function) : FiniteTimeAction(0), function_(std::move(function)) {}
    Function function_;
};

}  // namespace platform
