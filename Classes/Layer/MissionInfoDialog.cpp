/*
 * Shows a mission and drives its handover. setupMission() writes the mission's text, builds the
 * order and reward entries and, for an accepted mission, selection windows for the listed item
 * orders. While the dialog is on stage, a tap event opens a window, and a close event puts it away
 * and rechecks whether OK may be pressed. OK on a fulfilled, accepted mission starts the clear
 * animation, and the answer goes out only when the stamp is tapped after it ends; otherwise OK
 * answers at once. These steps share accepted_ and windows_.
 */
#include "Layer/MissionInfoDialog.h"

#include <algorithm>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Model/SpriteChara.h"
#include "Model/_Chara.h"
#include "Model/_SystemText.h"
#include "Model/_Tutorial.h"
#include "Model/_UserItemCollection.h"
#include "Model/_UserMission.h"
#include "Model/_UserTutorial.h"
#include "UI/ItemSelectWindowBase.h"
#include "UI/TapItemBase.h"
#include "Util/Util.h"
#include "platform/base/Values.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutBinding.h"
#include "platform/scene/Sprite.h"

namespace layer {

namespace {

constexpr const char* kSelectSound = "kivoResources/alchemy/se/select.mp3";
constexpr const char* kMoneyIcon = "kivoResources/parts/icon_money.png";
constexpr const char* kMagicItemIcon = "kivoResources/parts/icon_item.png";
constexpr int kTutorialMissionStart = 13;
constexpr int kTutorialMissionDone = 14;
// Selection windows sit above the dialog: a lower number is asked first.
constexpr int kWindowPriorityStep = 10;

}  // namespace

MissionInfoDialog* MissionInfoDialog::create() {
    auto* dialog = new MissionInfoDialog();
    if (!dialog->init(kLayout)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

// onExit() normally unregisters; repeating it here covers a dialog destroyed without leaving the
// stage first.
MissionInfoDialog::~MissionInfoDialog() { event::EventManager::sharedManager()->removeListener(this); }

bool MissionInfoDialog::inMissionTutorial(int missionId) {
    // True only between two tutorial steps, with 13 cleared and 14 not yet, and only for mission
    // 28.
    return missionId == kTutorialMission && model::_UserTutorial::isClear(kTutorialMissionStart) &&
           !model::_UserTutorial::isClear(kTutorialMissionDone);
}

void MissionInfoDialog::postHook(int hook) {
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(kScriptHookEvent, platform::Integer::create(hook)));
}

void MissionInfoDialog::setupMission(const model::_Mission::ptr& mission) {
    mission_ = mission;
    // With null, mission_ is cleared and the labels stay as they were; OK then answers directly.
    if (!mission) return;
    // setOrder() reads this to decide which entries can be tapped, so it has to be set first.
    accepted_ = mission->isReceived();
    setTitle(mission->title.c_str());
    setBody(mission->detail.c_str());
    const model::_MissionOrder::list orders = mission->getOrders();
    setOrder(orders);
    setReward(mission->getRewards());
    // Built before checkDeliver() below, which judges item orders by these windows; with an empty
    // map it would find nothing short.
    if (accepted_) makeOrderSelectWindow(orders);
    setCancelLabel(model::_SystemText::get("common.button.close"));
    if (accepted_) {
        setOKLabel(model::_SystemText::get("mission.dialog.deliver"));
        checkDeliver();
    } else {
        setOKLabel(model::_SystemText::get("mission.dialog.receive"));
    }
    if (status_) {
        model::_UserMission::ptr row = model::_UserMission::get(mission->id);
        // Accepted wins over an earlier clear: a mission cleared once and taken again shows as in
        // progress.
        if (accepted_) {
            status_->setString(model::_SystemText::get("mission.dialog.status.inreceive"));
            status_->setVisible(true);
        } else if (row && row->clear_count >= 1) {
            status_->setString(model::_SystemText::get("mission.dialog.status.cleared"));
            status_->setVisible(true);
        } else {
            status_->setVisible(false);
        }
    }
    setPriorityForChildren();
    // The windows were made before the dialog's own priorities were spread; keep them in front.
    for (const auto& [id, window] : windows_) {
        window->setTouchPriority(getTouchPriority() - kWindowPriorityStep);
        window->setPriorityForChildren();
    }
}

void MissionInfoDialog::setOrder(const model::_MissionOrder::list& orders) {
    if (!orderRoot_) return;
    int row = 0;
    for (const model::_MissionOrder::ptr& order : orders) {
        if (row >= kMaxEntries) break;
        myui::TapItem* entry = myui::TapItem::create();
        if (order->isItem()) {
            model::_Item::ptr item = order->getItem();
            // value1 is the item id, value2 the number needed and value3 the quality.
            entry->setup(kItemEntry, order->id, order->value1, item ? item->name : std::string(), order->value2);
            entry->setQualityText(order->value3);
            const int have = order->haveCount();
            entry->setAnyText(model::_SystemText::get("mission.dialog.item.havenum", have));
            const bool enough = have >= order->value2;
            // Tappable only when the mission is accepted and enough are held: needing 3 with 2 in
            // hand leaves the entry disabled and marked short.
            entry->setEnable(accepted_ && enough);
            if (!accepted_) {
                if (entry->getAnyText2Label()) entry->getAnyText2Label()->setVisible(false);
            } else if (!enough) {
                entry->setAnyText2(model::_SystemText::get("mission.dialog.item.short"));
            } else {
                entry->setAnyText2("");
            }
            entry->setShadowSprite(model::_UserItemCollection::isNew(order->value1));
        } else if (order->isTutorial()) {
            model::_Tutorial::ptr tutorial = model::_Tutorial::findOne(order->value1);
            entry->setup(kTutorialEntry, order->id, 0, tutorial ? tutorial->name : std::string(), 0);
            // A tutorial order has no pieces to pick, so its entry cannot be tapped.
            entry->setEnable(false);
        } else {
            // Skips before row is increased, so an order of another kind leaves no gap in the
            // list.
            continue;
        }
        entry->setPosition(platform::Point(0, -kEntryHeight * static_cast<float>(row + 1)));
        orderRoot_->addChild(entry);
        orderItems_[order->id] = entry;
        ++row;
    }
}

void MissionInfoDialog::setReward(const model::_MissionReward::list& rewards) {
    if (!rewardRoot_) return;
    int row = 0;
    for (const model::_MissionReward::ptr& reward : rewards) {
        if (row >= kMaxEntries) break;
        myui::TapItem* entry = myui::TapItem::create();
        if (reward->isItem()) {
            model::_Item::ptr item = reward->getItem();
            entry->setup(kItemEntry, reward->id, reward->getItemId(), item ? item->name : std::string(),
                         reward->getItemNum());
            // A quality of 0 counts as none, so the label is hidden rather than showing 0.
            if (reward->getItemQuality() != 0) {
                entry->setQualityText(reward->getItemQuality());
            } else {
                entry->setVisibleQualityText(false);
            }
            // On order entries these two labels carry the held count and the shortage note, which
            // do not apply to rewards.
            if (entry->getAnyTextLabel()) entry->getAnyTextLabel()->setVisible(false);
            if (entry->getAnyText2Label()) entry->getAnyText2Label()->setVisible(false);
            entry->setShadowSprite(model::_UserItemCollection::isNew(reward->getItemId()));
        } else if (reward->isMoney()) {
            // The formatted amount goes into the name slot; the count is passed as 0 and its label
            // hidden.
            entry->setup(kOtherEntry, reward->id, 0, util::Util::formatMoney(reward->getMoney()), 0);
            entry->setVisibleNumText(false);
            // If the picture cannot be created, the entry keeps the icon it already has.
            if (platform::Sprite* icon = platform::Sprite::create(kMoneyIcon)) entry->setIconSprite(icon);
            entry->setEnable(false);
        } else if (reward->isMagicItem()) {
            entry->setup(kOtherEntry, reward->id, 0, model::_SystemText::get("common.name.magic_item"),
                         reward->getMagicItemNum());
            if (platform::Sprite* icon = platform::Sprite::create(kMagicItemIcon)) entry->setIconSprite(icon);
            entry->setEnable(false);
        } else {
            continue;
        }
        entry->setPosition(platform::Point(0, -kEntryHeight * static_cast<float>(row + 1)));
        rewardRoot_->addChild(entry);
        rewardItems_.emplace_back(entry);
        ++row;
    }
}

void MissionInfoDialog::setChara(model::SpriteChara* giver) {
    // Set before the null check, so passing null also detaches the previous giver. The name and
    // face stay as they were in that case.
    setObject(giver);
    if (!giver) return;
    model::_Chara::ptr chara = model::_Chara::findOne(giver->getCharaId());
    if (!chara) return;
    if (name_) name_->setString(chara->name);
    if (chara_) {
        if (platform::Sprite* face = chara->getSprite()) {
            // Texture and rectangle are copied together, as the face may be only part of a larger
            // texture.
            chara_->setTexture(face->getTexture());
            chara_->setTextureRect(face->getTextureRect());
        }
    }
}

void MissionInfoDialog::makeOrderSelectWindow(const model::_MissionOrder::list& orders) {
    windows_.clear();
    siblings_ = myui::ItemSelectGroup::create();
    int listed = 0;
    for (const model::_MissionOrder::ptr& order : orders) {
        // Counts the same orders as setOrder(), tutorials included. With a tutorial followed by
        // three items, the fourth order is cut off in both, which leaves two windows.
        if (!order->isItem() && !order->isTutorial()) continue;
        // Only listed orders can be opened, so only they get a window.
        if (listed++ >= kMaxEntries) break;
        if (!order->isItem()) continue;
        myui::SameItemSelectWindow* window = myui::SameItemSelectWindow::create(order->value1, order->value2, order->value3);
        if (!window) continue;
        // The step is subtracted to come before the dialog: a dialog priority of -200 gives the
        // window -210.
        window->setTouchPriority(getTouchPriority() - kWindowPriorityStep);
        // Two orders for one item must not take the same piece.
        window->setSiblingGroup(siblings_.get());
        window->setup();
        windows_[order->id] = window;
    }
}

void MissionInfoDialog::checkDeliver() {
    platform::ControlButton* ok = getOkButton();
    // setupMission() calls this only for accepted missions; for others it would disable the very
    // button that accepts them.
    if (!mission_ || !accepted_ || !mission_->isCleared()) {
        if (ok) ok->setEnabled(false);
        return;
    }
    // Starts true, so a mission without item orders can be delivered as soon as isCleared() holds.
    bool all = true;
    for (const auto& [orderId, window] : windows_) {
        // Asks the window, not haveCount() as setOrder() does, so from here the shortage note
        // follows the window's own verdict.
        const bool enough = window->isEnough();
        auto item = orderItems_.find(orderId);
        if (item != orderItems_.end() && item->second->getAnyText2Label()) {
            if (!enough) item->second->setAnyText2(model::_SystemText::get("mission.dialog.item.short"));
            item->second->getAnyText2Label()->setVisible(!enough);
        }
        all = all && enough;
    }
    if (ok) ok->setEnabled(all);
    // Runs on each check that passes, so the hook can be posted more than once, for example at
    // setup and again after a window closes.
    if (all && inMissionTutorial(mission_->id)) postHook(5);
}

bool MissionInfoDialog::isEnough() const {
    if (!mission_ || !accepted_) return false;
    // all_of is true for an empty map, so a mission without windows counts as enough. Unlike
    // checkDeliver(), this does not ask isCleared().
    return std::all_of(windows_.begin(), windows_.end(), [](const auto& entry) { return entry.second->isEnough(); });
}

std::vector<std::int64_t> MissionInfoDialog::getSelectedUserItemId() const {
    std::vector<std::int64_t> ids;
    for (const auto& [orderId, window] : windows_) {
        const std::vector<std::int64_t> chosen = window->getSelectPieceIds();
        ids.insert(ids.end(), chosen.begin(), chosen.end());
    }
    return ids;
}

// clearItemBase_ doubles as the marker that the animation has started: once it is enabled, another
// OK is ignored. The layout therefore has to supply it disabled, or the first OK would do nothing.
void MissionInfoDialog::onOk() {
    if (mission_ && accepted_ && mission_->isCleared()) {
        // The stamp plays first; a tap on it then answers.
        if (clearItemBase_ && clearItemBase_->isEnabled()) return;
        event::EventManager::sharedManager()->sendEvent(event::Event::make("se_start", std::string(kSelectSound)));
        if (clearItemBase_) {
            clearItemBase_->setEnabled(true);
            clearItemBase_->setVisible(true);
        }
        platform::layout::AnimationManager* animation = platform::layout::AnimationManager::forNode(getLayoutRoot());
        // When the sequence cannot run, no timeline will report its end and taps on the stamp
        // would stay ignored, so it is marked finished right away.
        if (!animation || !animation->runSequence("ClearAnimation")) onFinishClearAnimation();
        if (inMissionTutorial(mission_->id)) postHook(6);
        return;
    }
    InfoDialogLayer::onOk();
}

void MissionInfoDialog::onTapClear() {
    // Taps while the animation is still running are ignored.
    if (!clearDone_) return;
    InfoDialogLayer::onOk();
}

void MissionInfoDialog::onFinishClearAnimation() { clearDone_ = true; }

void MissionInfoDialog::openWindow(int orderId) {
    auto found = windows_.find(orderId);
    if (found == windows_.end()) return;
    // Detaches the current window first, which also covers opening the same one again: a node must
    // not be added while it still has a parent.
    closeWindow();
    openWindow_ = found->second;
    addChild(openWindow_.get(), 1000);
    // closeWindow() leaves the guard alone, so it is raised here and lowered by the close event in
    // onEvent().
    setGuard(true);
}

void MissionInfoDialog::closeWindow() {
    if (!openWindow_) return;
    // Removed without cleanup, because the window lives on in windows_ and can be added again
    // later.
    openWindow_->removeFromParentAndCleanup(false);
    openWindow_.reset();
}

void MissionInfoDialog::setGuard(bool on) {
    if (!touchGuard_) return;
    touchGuard_->setVisible(on);
    touchGuard_->setEnabled(on);
}

void MissionInfoDialog::onEvent(event::Event* event) {
    // Before acceptance there are no selection windows, so both events are ignored.
    if (!event || !accepted_) return;
    if (event->isEqualKey(myui::TapItemBase::kTapEvent)) {
        auto* item = platform::dyncast<myui::TapItem>(event->getObject());
        if (!item) return;
        // Tap events can come from entries other than orders, so the sender is compared by
        // pointer; a reward entry matches nothing and is ignored.
        for (const auto& [orderId, entry] : orderItems_) {
            if (entry.get() == item) {
                openWindow(orderId);
                return;
            }
        }
    } else if (event->isEqualKey(myui::ItemSelectWindowBase::kCloseEvent)) {
        // The close event of some other window must not put this one away or lower the guard.
        if (!openWindow_ || event->getObject() != openWindow_.get()) return;
        closeWindow();
        setGuard(false);
        // The picks may have changed, so the OK button and the shortage notes are refreshed.
        checkDeliver();
    }
}

void MissionInfoDialog::onEnter() {
    InfoDialogLayer::onEnter();
    event::EventManager* bus = event::EventManager::sharedManager();
    // Listening lasts only while the dialog is on stage; onExit() undoes both registrations.
    bus->addListener(myui::TapItemBase::kTapEvent, this);
    bus->addListener(myui::ItemSelectWindowBase::kCloseEvent, this);
}

void MissionInfoDialog::onExit() {
    event::EventManager::sharedManager()->removeListener(this);
    InfoDialogLayer::onExit();
}

platform::layout::ControlHandler MissionInfoDialog::onResolveControlHandler(platform::Ref* target,
                                                                            const std::string& name,
                                                                            std::uint32_t events) {
    PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onTapClear", &MissionInfoDialog::onTapClear);
    PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onOk", &MissionInfoDialog::onOk);
    // The base supplies the names not matched above, such as onCancel.
    return InfoDialogLayer::onResolveControlHandler(target, name, events);
}

platform::layout::CallFuncHandler MissionInfoDialog::onResolveCallFunc(platform::Ref* target, const std::string& name) {
    // Lets the layout's timeline report the end of the stamp, which unlocks onTapClear().
    PLATFORM_LAYOUT_CALLFUNC(this, "onFinishClearAnimation", &MissionInfoDialog::onFinishClearAnimation);
    return InfoDialogLayer::onResolveCallFunc(target, name);
}

bool MissionInfoDialog::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    // A node the layout lacks leaves its member null, which is why the other methods check before
    // use.
    PLATFORM_LAYOUT_MEMBER(this, "name", platform::Label, name_);
    PLATFORM_LAYOUT_MEMBER(this, "chara", platform::Sprite, chara_);
    PLATFORM_LAYOUT_MEMBER(this, "orderRoot", platform::Node, orderRoot_);
    PLATFORM_LAYOUT_MEMBER(this, "rewardRoot", platform::Node, rewardRoot_);
    PLATFORM_LAYOUT_MEMBER(this, "status", platform::Label, status_);
    PLATFORM_LAYOUT_MEMBER(this, "clearItemBase", platform::ControlButton, clearItemBase_);
    PLATFORM_LAYOUT_MEMBER(this, "touchGuard", platform::ControlButton, touchGuard_);
    return InfoDialogLayer::onAssignMember(target, name, node);
}

}  // namespace layer
