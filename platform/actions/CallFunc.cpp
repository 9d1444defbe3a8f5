#include "platform/actions/CallFunc.h"

namespace platform {

CallFunc* CallFunc::create(Function function) {
    auto* a = new CallFunc(std::move(function));
    a->autorelease();
    return a;
}

void CallFunc::update(float) {
    if (!function_ || !getTarget()) return;
    // A copy, so that the call survives the action being released from inside it.
    Function f = function_;
    f();
}

}  // namespace platform
