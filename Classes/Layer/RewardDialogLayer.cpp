/*
 * Steps through the reward list on tap events. Entering the scene starts listening and shows the
 * first reward, or closes at once for an empty list. Each later tap replaces the window until the
 * list runs out, and the next tap closes the layer. With three rewards, two taps bring up the
 * second and third and the third tap closes.
 */
#include "Layer/RewardDialogLayer.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "UI/RewardDialog.h"
#include "UI/TapItemBase.h"

namespace layer {

RewardDialogLayer* RewardDialogLayer::create() {
    auto* layer = new RewardDialogLayer();
    layer->autorelease();
    return layer;
}

RewardDialogLayer::~RewardDialogLayer() = default;

void RewardDialogLayer::setRewardData(const std::vector<model::RewardData>& rewards) {
    rewards_ = rewards;
    next_ = 0;
    dialog_ = nullptr;
}

myui::RewardDialog* RewardDialogLayer::getDialog() const {
    return static_cast<myui::RewardDialog*>(dialog_.get());
}

void RewardDialogLayer::onEnter() {
    event::EventManager::sharedManager()->addListener(myui::TapItemBase::kTapEvent, this);
    setBackLayer();
    myui::ModalLayer::onEnter();
    if (rewards_.empty()) {
        // The parent is still inside its addChild; keep the layer alive until the frame ends.
        retain();
        autorelease();
        onClose();
    } else {
        showRewardData();
    }
}

void RewardDialogLayer::onExit() {
    event::EventManager::sharedManager()->removeListener(this);
    myui::ModalLayer::onExit();
}

void RewardDialogLayer::showRewardData() {
    if (!isNext()) return;
    // The index moves on before the window is built, so `isNext()` already speaks of the rewards
    // after this one.
    const model::RewardData reward = rewards_[next_++];
    if (dialog_) dialog_->removeFromParentAndCleanup(true);
    myui::RewardDialog* dialog = myui::RewardDialog::create();
    dialog_ = dialog;
    if (hasNewBeforeGrant_) dialog->setNewItemsBeforeGrant(&newBeforeGrant_);
    dialog->setup(reward);
    addChild(dialog, getZOrder() + 1);
    // The new window's layers joined the tree just now, so the priorities are handed out again for
    // each reward.
    setPriorityForChildren();
}

void RewardDialogLayer::onEvent(event::Event* event) {
    if (closed_ || !event->isEqualKey(myui::TapItemBase::kTapEvent)) return;
    if (isNext()) {
        showRewardData();
    } else {
        onClose();
    }
}

void RewardDialogLayer::onClose() {
    if (closed_) return;
    closed_ = true;
    // Removal from the parent may drop the last reference, so this one keeps the layer alive until
    // the function returns.
    platform::RefPtr<RewardDialogLayer> keep(this);
    event::EventManager::sharedManager()->sendEventQueue(event::Event::make(kCloseEvent, this));
    removeFromParentAndCleanup(true);
}

}  // namespace layer
