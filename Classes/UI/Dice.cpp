/*
 * Plays a throw, shows the rolled face and reports the end once per throw. show() starts the throw
 * sequence, whose "onThrowFinish" callback leads to showResult(); that plays the face and
 * schedules onFinish() after a delay. The result and the finished flag carry the state between
 * these steps, so show() sets both before it runs anything.
 */
#include "UI/Dice.h"

#include <string>

#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "UI/WidgetEvents.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/Sequence.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutReader.h"

namespace myui {

Dice* Dice::create() {
    auto* dice = new Dice();
    dice->autorelease();
    dice->init();
    return dice;
}

bool Dice::init() {
    platform::Node* root = platform::layout::LayoutReader::load(kLayoutPath, this, createCustomClassLibrary());
    if (!root) return false;
    animation_ = root;
    addChild(root);
    return true;
}

void Dice::show(int result) {
    result_ = result;
    finished_ = false;
    platform::layout::AnimationManager* animation = platform::layout::AnimationManager::forNode(animation_.get());
    // Without a throw timeline the result is shown at once, so the board never waits forever.
    if (!animation || !animation->runSequence(kThrowSequence)) showResult();
}

void Dice::showResult() {
    // The face runs on the die node's own animation manager, not the throw's: result 4 plays
    // "dice_4". Without a manager the face is skipped, but the report still follows.
    if (platform::layout::AnimationManager* face = platform::layout::AnimationManager::forNode(dice_.get()))
        face->runSequence("dice_" + std::to_string(result_));
    runAction(platform::Sequence::create(
        {platform::DelayTime::create(kResultSeconds), platform::CallFunc::create([this] { onFinish(); })}));
}

void Dice::onFinish() {
    // If showResult() runs twice in one throw, two delayed calls arrive; the flag lets only the
    // first post the event until show() clears it.
    if (finished_) return;
    finished_ = true;
    postWidgetEvent(kFinishEvent, this);
}

bool Dice::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "dice") return MYUI_BIND_MEMBER(dice_, node), true;
    return false;
}

platform::layout::CallFuncHandler Dice::onResolveCallFunc(platform::Ref* target, const std::string& name) {
    if (target != this) return {};
    if (name == "onThrowFinish") return [this](platform::Node*) { showResult(); };
    return {};
}

}  // namespace myui
