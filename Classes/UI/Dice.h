#pragma once

#include "platform/base/RefPtr.h"
#include "platform/layout/CallFuncResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/Node.h"

namespace myui {

/// \brief The die of the adventure board: a throw animation, then the face of the result, then
/// "Dice::onFinish()" (with the die) 0.35 s later.
class Dice : public platform::Node, public platform::layout::MemberAssigner, public platform::layout::CallFuncResolver {
public:
    static constexpr const char* kLayoutPath = "kivo/alchemy/effect/DiceAnimation";
    static constexpr const char* kFinishEvent = "Dice::onFinish()";
    static constexpr const char* kThrowSequence = "throw";
    static constexpr float kResultSeconds = 0.35f;

    static Dice* create();
    const char* getKindName() const override { return "Dice"; }

    /// Stores `result` (1 … 6) and starts the throw.
    void show(int result);
    /// Shows the face of the result, then reports.
    void showResult();
    void onFinish();
    int getResult() const { return result_; }
    platform::Node* getDiceNode() const { return dice_.get(); }

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::CallFuncHandler onResolveCallFunc(platform::Ref* target, const std::string& name) override;

protected:
    Dice() = default;

private:
    bool init();

    platform::RefPtr<platform::Node> animation_;
    platform::RefPtr<platform::Node> dice_;
    int result_ = 1;
    bool finished_ = false;
};

}  // namespace myui
