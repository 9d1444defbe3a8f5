/*
 * Shows the party as a list in a single tab and swaps it for one character's equipment view when
 * an entry is tapped. init() fills the list, onEnter() subscribes to the events, and onEvent()
 * leads a tap to openChara(), a closed view back to the list and a closed list to close(). detail_
 * tells which of the two is showing: it is null while the list is in front. chara_ holds the model
 * behind the view and outlives it, until the next openChara(), close() or the destructor releases
 * it.
 */
#include "UI/EquipmentSelectWindow.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Model/_Chara.h"
#include "Model/_Companion.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "Model/_UserCompanion.h"
#include "UI/AreaTouchGuard.h"
#include "UI/BattleCharaDetail.h"
#include "UI/EquipmentTutorial.h"
#include "UI/TapItemToggle.h"
#include "UI/WidgetEvents.h"

namespace myui {

namespace {

constexpr const char* kTabClose = "TabWindow::onClose()";
// A face cell is wider than the entry's icon column; shrunk, it stays clear of the texts.
constexpr float kFaceScale = 0.75f;
// The window frame of "parts/TabWindowSingle", which the equipment view covers exactly.
constexpr float kFrameCentreY = 24;
// Centred on 24, the frame reaches vertically from -134 to 182.
constexpr float kFrameSize = 316;

// Without a character the entry keeps what its setup() gave it. A character without a sprite still
// gets the scale and its name.
void setFace(TapItemToggle* item, const model::_Chara::ptr& chara) {
    if (!chara) return;
    if (platform::Sprite* face = chara->getSprite()) item->setIconSprite(face);
    if (platform::Sprite* icon = item->getIcon()) icon->setScale(kFaceScale);
    item->setName(chara->name);
}

}  // namespace

EquipmentSelectWindow* EquipmentSelectWindow::create() {
    auto* window = new EquipmentSelectWindow();
    window->autorelease();
    window->init();
    return window;
}

// Covers a window destroyed without passing through close(); after close() the model is already
// null and releaseChara() does nothing.
EquipmentSelectWindow::~EquipmentSelectWindow() {
    event::EventManager::sharedManager()->removeListener(this);
    releaseChara();
}

bool EquipmentSelectWindow::init() {
    TabWindow* window = TabWindow::create(kWindowPath);
    if (!window) return false;
    tabWindow_ = window;
    if (platform::Node* black = window->getBlackLayer()) black->setVisible(true);
    // Read once, so the companion entries and the Cancel button follow the same answer.
    const bool lesson = EquipmentTutorial::isRunning();

    TapItemToggle* player = TapItemToggle::create();
    // Entry id 0 stands for the player, and openChara() relies on it to choose the user instead of
    // a companion row.
    player->setup(kEntryPath, 0);
    setFace(player, model::_Chara::findOne(1));
    player->setVisibleAnyText(false);
    player->setVisibleAnyText2(false);
    if (player->getPriceText()) player->getPriceText()->setVisible(false);
    if (player->getPriceLabel()) player->getPriceLabel()->setVisible(false);
    if (model::_User::ptr user = model::_User::get()) player->setLevelText(user->level);
    window->addItem(1, player);

    for (const model::_UserCompanion::ptr& row : model::_UserCompanion::getAll()) {
        model::_Companion::ptr companion = row->getCompanion();
        // A row whose companion record is not found gets no entry.
        if (!companion) continue;
        TapItemToggle* item = TapItemToggle::create();
        // The row id becomes the entry id, which openChara() later looks up with "id=%d".
        item->setup(kEntryPath, static_cast<int>(row.get_id()));
        setFace(item, companion->getChara());
        item->setAnyText(companion->collect_detail);
        item->setPrice(companion->price);
        item->setPriceText(companion->price);
        item->setVisibleAnyText2(false);
        item->setLevelText(row->level);
        // The lesson leaves only the player's own entry open to a tap.
        if (lesson) item->setEnable(false);
        window->addItem(1, item);
    }
    window->setTabName(1, model::_SystemText::get("equipment.select.chara.title"));
    window->setFinishLabel(model::_SystemText::get("adventure.button.finish"));
    window->setCancelLabel(model::_SystemText::get("common.button.close"));
    window->setBackLabel(model::_SystemText::get("common.button.back"));
    // An entry is as wide as the window: one column keeps every text readable.
    window->setSingleType(true);
    window->show(1);
    window->setVisibleFinish(false);
    window->setEnableFinish(false);
    window->setVisibleBackButton(false);
    // Keeps the player from leaving the list during the lesson.
    if (lesson && window->getCancelButton()) window->getCancelButton()->setEnabled(false);
    // Level with the other lists of the screen: 20 points lower its Close button would sit under
    // the global menu.
    window->setPosition(0, 0);
    // The list's frame keeps the screen behind it out of reach; the global menu stays usable.
    addChild(AreaTouchGuard::create(platform::Point(0, kFrameCentreY), platform::Size(kFrameSize, kFrameSize)));
    AreaTouchGuard::putAhead(window);
    addChild(window);
    return true;
}

void EquipmentSelectWindow::onEnter() {
    platform::Node::onEnter();
    event::EventManager* bus = event::EventManager::sharedManager();
    for (const char* key : {kTabClose, BattleCharaDetail::kCloseEvent, TapItemBase::kTapEvent}) bus->addListener(key, this);
}

void EquipmentSelectWindow::onExit() {
    event::EventManager::sharedManager()->removeListener(this);
    platform::Node::onExit();
}

// Tap events carry the same key whichever list sent them, so the sender is compared by pointer
// with the entries of this window's tabs.
bool EquipmentSelectWindow::ownsEntry(platform::Ref* object) const {
    if (!tabWindow_ || !object) return false;
    for (const auto& [tab, items] : tabWindow_->getItems())
        for (const auto& item : items)
            if (item.get() == object) return true;
    return false;
}

// Does nothing while a view is open. The previous model is released first, and the new one is
// stored only once its setup succeeded, so a failure leaves the list visible and chara_ null.
void EquipmentSelectWindow::openChara(int id) {
    if (detail_) return;
    releaseChara();
    model::BattleChara* chara = model::BattleChara::create();
    if (!chara) return;
    bool ready = false;
    if (id != 0) {
        if (model::_UserCompanion::ptr row = model::_UserCompanion::findOne("id=%d", id)) ready = chara->setupCompanion(row);
    } else if (model::_User::ptr user = model::_User::get()) {
        ready = chara->setupUser(user);
    }
    if (!ready) return;
    chara_ = chara;
    BattleCharaDetail* detail = BattleCharaDetail::create();
    detail->setPosition(0, 0);
    detail->setChara(chara);
    detail_ = detail;
    // Order 10 puts the view above the list and the touch guard, which were added with the default
    // order.
    addChild(detail, 10);
    // The list is only hidden, so it returns with its entries intact when the view's close event
    // arrives.
    if (tabWindow_) tabWindow_->setVisible(false);
    if (EquipmentTutorial::isRunning()) EquipmentTutorial::report(3);
}

// preDelete() has to run while the reference is still held. The null check allows repeated calls.
void EquipmentSelectWindow::releaseChara() {
    if (!chara_) return;
    chara_->preDelete();
    chara_ = nullptr;
}

void EquipmentSelectWindow::close() {
    // Removing the window from its parent can drop the last other reference, so this one keeps the
    // object alive to the end of the method.
    platform::RefPtr<EquipmentSelectWindow> keep(this);
    event::EventManager::sharedManager()->removeListener(this);
    // Posted after this window stopped listening, but before the list and the model are dropped.
    postWidgetEvent(kCloseEvent, this);
    tabWindow_ = nullptr;
    releaseChara();
    removeFromParent();
}

void EquipmentSelectWindow::onEvent(event::Event* event) {
    if (!event) return;
    platform::Ref* object = event->getObject();
    if (event->isEqualKey(TapItemBase::kTapEvent)) {
        if (!detail_ && ownsEntry(object))
            if (auto* entry = platform::dyncast<TapItemBase>(object)) openChara(entry->getId());
    } else if (event->isEqualKey(BattleCharaDetail::kCloseEvent)) {
        // Only the view opened here brings the list back; the same event from another view is
        // ignored.
        if (detail_ && object == detail_.get()) {
            detail_ = nullptr;
            if (tabWindow_) tabWindow_->setVisible(true);
        }
    } else if (event->isEqualKey(kTabClose)) {
        if (tabWindow_ && object == tabWindow_.get()) close();
    }
}

}  // namespace myui
