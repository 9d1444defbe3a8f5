/*
 * Drives the equipment view as a chain of windows: a slot button opens the item list, a chosen
 * item opens the quality window, and a chosen piece is written by changeEquipment(), which then
 * refreshes the slot and the bonuses. The windows answer through the event manager, and onEvent()
 * tells them apart by comparing the sender with the stored window pointers. changingSlot_ carries
 * the slot from one window to the next. While the tutorial runs, the same steps also report
 * progress and enable or disable buttons.
 */
#include "UI/BattleCharaDetail.h"

#include <cstdio>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/InfoDialogLayer.h"
#include "Mapping/database_error.h"
#include "Model/BattleChara.h"
#include "Model/EquipmentChange.h"
#include "Model/_Chara.h"
#include "Model/_Equipment.h"
#include "Model/_Skill.h"
#include "Model/_SystemText.h"
#include "Model/_UserArea.h"
#include "Model/_UserEquipment.h"
#include "Model/_UserItem.h"
#include "UI/AnyItemSelectPanel.h"
#include "UI/AreaTouchGuard.h"
#include "UI/AnyItemSelectWindow.h"
#include "UI/EquipmentItemDetail.h"
#include "UI/EquipmentItemSelectWindow.h"
#include "UI/EquipmentTutorial.h"
#include "UI/MemberBinding.h"
#include "UI/SameItemSelectWindow.h"
#include "UI/WidgetEvents.h"
#include "platform/base/Log.h"

namespace myui {

namespace {

// Index i means the same slot here, in the two tables below and in model::_Equipment::kSlots.
// Reordering one of them alone would tie a button to another slot's action.
constexpr const char* kButtonNames[BattleCharaDetail::kSlotCount] = {
    "weaponButton", "shieldButton", "headButton", "armorButton",
    "armButton",    "shoesButton",  "ornamentButton", "itemButton"};
constexpr const char* kQualityNames[BattleCharaDetail::kSlotCount] = {
    "weaponQuality", "shieldQuality", "headQuality", "armorQuality",
    "armQuality",    "shoesQuality",  "ornamentQuality", "itemQuality"};
constexpr const char* kHandlerNames[BattleCharaDetail::kSlotCount] = {
    "onWeapon", "onShield", "onHead", "onArmor", "onArm", "onShoes", "onOrnament", "onItem"};
// Same order as the values array in updateEquipmentParam(), which fills the labels by index.
constexpr const char* kBonusNames[8] = {"hpEqText",   "mpEqText",   "atkEqText", "defEqText",
                                        "matkEqText", "mdefEqText", "agiEqText", "luckEqText"};
constexpr int kWeaponSlot = 0;

// Zero gets a plus sign too: 5 gives "+5", 0 gives "+0" and -3 gives "-3", whose sign comes from
// to_string().
std::string bonusText(int value) { return value >= 0 ? "+" + std::to_string(value) : std::to_string(value); }

void showStorageFull() {
    if (layer::InfoDialogLayer* dialog = layer::InfoDialogLayer::createSingle()) {
        dialog->setTitle(model::_SystemText::get("alchemy.window.storage.title"));
        dialog->setBody(model::_SystemText::get("alchemy.window.storage.full"));
        dialog->setOKLabel(model::_SystemText::get("alchemy.window.storage.ok"));
        dialog->show();
    }
}

}  // namespace

BattleCharaDetail* BattleCharaDetail::create() {
    auto* view = new BattleCharaDetail();
    view->autorelease();
    view->initDetail();
    return view;
}

// initDetail() registers the view before it enters a scene, so onExit() alone would not cover a
// view destroyed without ever being shown.
BattleCharaDetail::~BattleCharaDetail() { event::EventManager::sharedManager()->removeListener(this); }

bool BattleCharaDetail::initDetail() {
    // Before the layout, so that the view's own controls are asked first.
    guard_ = AreaTouchGuard::create(platform::Point(0, kFrameCentreY), platform::Size(kFrameSize, kFrameSize));
    addChild(guard_.get());
    const bool loaded = init();
    // Has to follow init(), which brings in the layout, so that the layout's layers get priority
    // -129 against the guard's -128.
    AreaTouchGuard::putAhead(getLayoutRoot());
    event::EventManager* bus = event::EventManager::sharedManager();
    for (const char* key : {ItemSelectWindowBase::kCloseEvent, ItemSelectPanel::kLongPressEvent,
                            EquipmentItemDetail::kCloseEvent})
        bus->addListener(key, this);
    // Tells the first onEnter() that the listeners are already registered, so that it does not add
    // them again.
    listening_ = true;
    return loaded;
}

// Gives -1 for an unknown slot name; callers must test for that before using the result as an
// array index.
int BattleCharaDetail::slotIndex(const std::string& slot) {
    for (int i = 0; i < kSlotCount; ++i)
        if (slot == model::_Equipment::kSlots[i]) return i;
    return -1;
}

// An index outside 0 to 7 gives null here and in the two getters below, while the matching setters
// ignore it.
platform::ControlButton* BattleCharaDetail::getSlotButton(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slotButtons_[slot].get() : nullptr;
}
void BattleCharaDetail::setSlotButton(int slot, platform::ControlButton* button) {
    if (slot >= 0 && slot < kSlotCount) slotButtons_[slot] = button;
}
platform::Label* BattleCharaDetail::getSlotQuality(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slotQualities_[slot].get() : nullptr;
}
void BattleCharaDetail::setSlotQuality(int slot, platform::Label* label) {
    if (slot >= 0 && slot < kSlotCount) slotQualities_[slot] = label;
}
platform::Label* BattleCharaDetail::getBonusText(int index) const {
    return index >= 0 && index < 8 ? bonusTexts_[index].get() : nullptr;
}
void BattleCharaDetail::setBonusText(int index, platform::Label* label) {
    if (index >= 0 && index < 8) bonusTexts_[index] = label;
}

// 0 stands for no character, so lookups made with this id need no separate null test.
int BattleCharaDetail::charaId() const { return getChara() ? getChara()->getCharaId() : 0; }

void BattleCharaDetail::setChara(model::BattleChara* chara) { BattleCharaInfo::setChara(chara); }

void BattleCharaDetail::onEnter() {
    BattleCharaInfo::onEnter();
    // Only true on a later entry, after onExit() has dropped the listeners.
    if (!listening_) {
        event::EventManager* bus = event::EventManager::sharedManager();
        for (const char* key : {ItemSelectWindowBase::kCloseEvent, ItemSelectPanel::kLongPressEvent,
                                EquipmentItemDetail::kCloseEvent})
            bus->addListener(key, this);
        listening_ = true;
    }
    // Every slot is first reset to the "none" text, because the loop below visits only slots that
    // have a row. A slot emptied while the view was away would otherwise keep its old name.
    for (int i = 0; i < kSlotCount; ++i) setLabelText(i, model::_SystemText::get("equipment.none"), 0);
    for (const model::_UserEquipment::ptr& row : model::_UserEquipment::get(charaId())) {
        const int index = slotIndex(row->category);
        // Of several rows for one slot the first one found counts.
        if (index < 0 || row.get_id() != model::_UserEquipment::get(charaId(), row->category).get_id()) continue;
        if (model::_Item::ptr item = row->getItem()) setLabelText(index, item->name, row->quality);
    }
    updateEquipmentParam();
    // Hidden by default; setDisableButtons() below shows it again, so this has to come first.
    if (infoNode_) infoNode_->setVisible(false);
    model::BattleChara* chara = getChara();
    // The user counts as away during any adventure, a companion only when its own in_adventure is
    // set. isCompanion() is tested before getCompanion() is dereferenced.
    const bool away = chara && ((chara->isUser() && model::_UserArea::inAnyAdventure()) ||
                                (chara->isCompanion() && chara->getCompanion()->in_adventure != 0));
    if (away) setDisableButtons();
    // Applied last, on top of whatever the away check has already disabled.
    if (EquipmentTutorial::isRunning()) applyTutorialLocks();
}

void BattleCharaDetail::onExit() {
    event::EventManager::sharedManager()->removeListener(this);
    // Without this reset the next onEnter() would skip registration, and the view would miss the
    // close events of its windows.
    listening_ = false;
    BattleCharaInfo::onExit();
}

void BattleCharaDetail::setLabelText(int index, const std::string& text, int quality) {
    platform::ControlButton* button = getSlotButton(index);
    platform::Label* qualityLabel = getSlotQuality(index);
    if (button) button->setTitleForState(text, platform::ControlState::Normal);
    if (quality != 0) {
        if (qualityLabel) {
            qualityLabel->setString(model::_SystemText::get("common.quality.text", quality));
            qualityLabel->setVisible(true);
        }
        if (button && button->getTitleLabel()) button->getTitleLabel()->setAnchorPoint(platform::Point(0.5f, 0.25f));
    } else {
        if (qualityLabel) qualityLabel->setVisible(false);
        if (button && button->getTitleLabel()) button->getTitleLabel()->setAnchorPoint(platform::Point(0.5f, 0.5f));
    }
}

// Reads the stored row again instead of taking the new item as an argument, so the button shows
// what was saved. A missing row, a row without an item and an item that cannot be found all end in
// the "none" text. The index must be valid, as it is used on kSlots unchecked.
void BattleCharaDetail::showSlot(int index) {
    model::_UserEquipment::ptr row = model::_UserEquipment::get(charaId(), model::_Equipment::kSlots[index]);
    model::_Item::ptr item = row && row->hasItem() ? row->getItem() : model::_Item::ptr();
    if (item) {
        setLabelText(index, item->name, row->quality);
    } else {
        setLabelText(index, model::_SystemText::get("equipment.none"), 0);
    }
}

void BattleCharaDetail::updateEquipmentParam() {
    model::BattleChara* chara = getChara();
    // Without a character the labels keep their previous text.
    if (!chara) return;
    const model::BattleChara::EquipmentBonus b = chara->updateEquipmentParam();
    // The order has to match kBonusNames: b.atk at index 2 lands in the label bound as
    // "atkEqText".
    const int values[8] = {b.hp, b.mp, b.atk, b.def, b.matk, b.mdef, b.agi, b.luck};
    for (int i = 0; i < 8; ++i)
        if (bonusTexts_[i]) bonusTexts_[i]->setString(bonusText(values[i]));
}

void BattleCharaDetail::setDisableButtons() {
    // onSlot() tests this flag as well, so a slot action that arrives despite the disabled button
    // opens no window.
    locked_ = true;
    // The colour comes from the last slot's button (index 7), with mid grey if that one is not
    // bound. The quality labels are separate nodes, so they are tinted here to go with the
    // disabled buttons.
    const platform::Color3B disabled = slotButtons_[7] ? slotButtons_[7]->getTitleColorForState(platform::ControlState::Disabled)
                                                       : platform::Color3B(128, 128, 128);
    for (int i = 0; i < kSlotCount; ++i) {
        if (slotButtons_[i]) slotButtons_[i]->setEnabled(false);
        if (slotQualities_[i]) slotQualities_[i]->setColor(disabled);
    }
    if (infoNode_) infoNode_->setVisible(true);
    if (infoText_) infoText_->setString(model::_SystemText::get("equipment.select.chara.inadventure"));
}

// Leaves the weapon slot as the only slot not disabled here. OK is enabled again in
// changeEquipment(), once the lesson's weapon change has gone through.
void BattleCharaDetail::applyTutorialLocks() {
    for (int i = 0; i < kSlotCount; ++i)
        if (i != kWeaponSlot && slotButtons_[i]) slotButtons_[i]->setEnabled(false);
    if (skillButton_) skillButton_->setEnabled(false);
    if (okButton_) okButton_->setEnabled(false);
}

void BattleCharaDetail::onSlot(int index) {
    playSelectSound();
    if (locked_) return;
    showEquipmentWindow(model::_Equipment::kSlots[index]);
    // Reported after the window has been added, so the list is already in place when the tutorial
    // moves on.
    if (index == kWeaponSlot && EquipmentTutorial::isRunning()) EquipmentTutorial::report(4);
}

void BattleCharaDetail::showEquipmentWindow(const std::string& slot) {
    // Remembered because the later steps receive only a window or an item id: onItemListClosed(),
    // showSelectItemPanel() and onLongPress() all read the slot from here.
    changingSlot_ = slot;
    // At most one item list stays attached; an earlier one is taken down before its pointer is
    // overwritten below.
    if (itemList_) itemList_->removeFromParent();
    EquipmentItemSelectWindow* window = EquipmentItemSelectWindow::create();
    window->setCategory(slot);
    window->setCharaId(charaId());
    window->setup();
    itemList_ = window;
    addChild(window, 10);
}

void BattleCharaDetail::onItemListClosed(EquipmentItemSelectWindow* window) {
    // Clearing itemList_ and detaching the window may release its last references, yet the
    // selection is still read from it in between.
    platform::RefPtr<EquipmentItemSelectWindow> keep(window);
    itemList_ = nullptr;
    if (window->getCanceled()) {
        window->removeFromParent();
        return;
    }
    ItemSelectPanel* chosen = window->getSelectPanelFirst();
    // The blank panel has item id 0, and so does having no selection; both lead to emptying the
    // slot below instead of opening the quality window.
    const int itemId = chosen ? chosen->getItemId() : 0;
    if (EquipmentTutorial::isRunning()) EquipmentTutorial::report(5);
    if (itemId != 0) {
        showSelectItemPanel(itemId);
    } else {
        changeEquipment(changingSlot_, 0);
    }
    // Comes after the selection has been used, since the chosen panel belongs to this window.
    window->removeFromParent();
}

void BattleCharaDetail::showSelectItemPanel(int itemId) {
    qualityWindowOpen_ = true;
    if (qualityWindow_) qualityWindow_->removeFromParent();
    SameItemSelectWindow* window = SameItemSelectWindow::create(itemId, 1);
    model::_UserEquipment::ptr row = model::_UserEquipment::get(charaId(), changingSlot_);
    // The worn item is offered as a stand-alone entry when the chosen item is the one already in
    // the slot. If the slot holds item 12 at quality 40 and item 12 is chosen, a dummy piece of
    // item 12 with quality 40 is listed and preselected. For any other item worn stays empty and
    // the plain setup() is used.
    model::_UserItem::ptr worn;
    if (row && row->item_id == itemId) {
        worn = model::_UserItem::dummy(itemId);
        if (worn) worn->quality = row->quality;
    }
    if (worn) {
        window->setup({worn});
        window->setSelectedPanel(worn.get_id());
    } else {
        window->setup();
    }
    // The window's title names the item; squeezed into a quality cell the name would not read.
    for (const auto& panel : window->getPanels())
        if (platform::Label* name = panel->getName()) name->setVisible(false);
    window->setSelectAndClear(true);
    // onLongPress() looks the window up by this tag to attach the detail view to it.
    window->setTag(kQualityWindowTag);
    qualityWindow_ = window;
    addChild(window, 10);
    // In the lesson neither button works at first; onLongPress() enables OK once the detail view
    // has been opened, while Cancel stays disabled.
    if (EquipmentTutorial::isRunning()) {
        if (window->getCancelButton()) window->getCancelButton()->setEnabled(false);
        if (window->getOkButton()) window->getOkButton()->setEnabled(false);
    }
}

void BattleCharaDetail::onQualityWindowClosed(SameItemSelectWindow* window) {
    platform::RefPtr<SameItemSelectWindow> keep(window);
    qualityWindowOpen_ = false;
    qualityWindow_ = nullptr;
    // The detail view was attached under the quality window and leaves the screen with it, so only
    // the reference has to be dropped.
    detail_ = nullptr;
    // Copied out before the window is detached; the single front id is enough because the window
    // was created for one piece.
    const std::vector<std::int64_t> chosen = window->getSelectPieceIds();
    if (window->getCanceled() || chosen.empty()) {
        // Cancelling goes one step back, to the item list of the same slot, rather than all the
        // way to the view.
        showEquipmentWindow(changingSlot_);
    } else if (chosen.front() > 0) {
        // 0 or a negative id is the worn piece itself: nothing changes.
        changeEquipment(changingSlot_, chosen.front());
    }
    window->removeFromParent();
}

bool BattleCharaDetail::changeEquipment(const std::string& slot, std::int64_t pieceId) {
    const int index = slotIndex(slot);
    // An unknown slot or a missing character is refused before anything is written.
    if (index < 0 || !getChara()) return false;
    model::EquipmentChange::Result result;
    try {
        result = model::EquipmentChange::apply(charaId(), slot, pieceId);
    } catch (const marrowdin::database_error& error) {
        // Rolled back: slot and inventory are as they were, and the view still shows them.
        PLATFORM_LOG_ERROR("BattleCharaDetail: the %s of character %d was not changed: %s", slot.c_str(), charaId(),
                           error.what());
        // Only an error text containing "disk is full" opens the storage dialog; other database
        // errors are just logged. In both cases the method returns false without touching the
        // labels.
        if (std::string(error.what()).find("disk is full") != std::string::npos) showStorageFull();
        return false;
    }
    // An unchanged result skips the refresh and also the tutorial step below.
    if (!result.changed) return false;
    showSlot(index);
    updateEquipmentParam();
    if (EquipmentTutorial::isRunning()) {
        // Ends the lesson's equipping part: the weapon button is disabled so the choice cannot be
        // reopened, and OK becomes the way on, leading through onClose() to
        // EquipmentTutorial::finish().
        EquipmentTutorial::report(7);
        if (slotButtons_[kWeaponSlot]) slotButtons_[kWeaponSlot]->setEnabled(false);
        if (okButton_) okButton_->setEnabled(true);
    }
    return true;
}

void BattleCharaDetail::onLongPress(platform::Ref* object) {
    auto* panel = platform::dyncast<ItemSelectPanel>(object);
    // A null or foreign object fails the cast, and a long press counts only while the quality
    // window is open.
    if (!panel || !qualityWindowOpen_ || !qualityWindow_) return;
    // The event manager delivers long presses by key, whichever window the panel sits in, so the
    // sender is looked up among this window's panels. Panels without an item, such as blanks with
    // id 0, are dropped as well.
    bool own = false;
    for (const auto& p : qualityWindow_->getPanels()) own = own || p.get() == panel;
    if (!own || panel->getItemId() <= 0) return;
    int quality = 0;
    // A negative piece id marks the worn entry, which has no inventory row, so its quality comes
    // from the equipment row. Other ids are looked up in the inventory; if no row is found the
    // quality stays 0.
    if (panel->getPieceId() < 0) {
        if (model::_UserEquipment::ptr row = model::_UserEquipment::get(charaId(), changingSlot_)) quality = row->quality;
    } else if (model::_UserItem::ptr piece =
                   model::_UserItem::findOne("id=%lld", static_cast<long long>(panel->getPieceId()))) {
        quality = piece->quality;
    }
    // A second long press replaces the detail view instead of stacking another on top.
    if (detail_) detail_->removeFromParent();
    EquipmentItemDetail* detail = EquipmentItemDetail::create();
    detail->setup(panel->getItemId(), quality);
    detail->setPosition(0, -20);
    detail_ = detail;
    platform::Node* host = getChildByTag(kQualityWindowTag);
    if (!host) host = qualityWindow_.get();
    host->addChild(detail, 100);
    // The order matters: the detail view is by now part of the window, so controls raised before
    // the window's own priority pass could be set back by it.
    qualityWindow_->setPriorityForChildren();
    detail->raiseControls();
    if (EquipmentTutorial::isRunning()) {
        EquipmentTutorial::report(6);
        if (qualityWindow_->getOkButton()) qualityWindow_->getOkButton()->setEnabled(true);
    }
}

// Builds the whole list anew on each call, so skills gained since the last opening appear. The
// panels must be added before setup(), which copies them into the grid.
void BattleCharaDetail::onSkill() {
    playSelectSound();
    if (skillWindow_) skillWindow_->removeFromParent();
    AnyItemSelectWindow* window = AnyItemSelectWindow::create();
    window->setPanelFileName(kSkillPanelPath);
    // A reading list: one skill to a row, a Close button instead of OK and Cancel.
    window->setWindowFileName(EquipmentItemSelectWindow::kWindowFileName);
    window->setColNum(1);
    window->setOneSelect(true);
    // The blank panel serves as the Close entry: setup() enables it, and its text is replaced
    // further down.
    window->setUseBlankPanel(true);
    model::BattleChara* chara = getChara();
    // Without a character the level is taken as 0 for the lookup.
    for (const model::_Skill::ptr& skill : model::_Skill::findMastery(charaId(), chara ? chara->getLevel() : 0)) {
        AnyItemSelectPanel* panel = AnyItemSelectPanel::create(kSkillPanelPath, skill->id, 0);
        panel->setNameText(skill->name);
        panel->setNumText(model::_SystemText::get("battle.panel.use_mp", skill->getUseMp()));
        panel->setAnyText(skill->detail);
        // Skill rows are disabled so that they can only be read, which leaves the blank panel as
        // the one to tap.
        panel->setEnabled(false);
        if (panel->getIcon()) panel->getIcon()->setVisible(false);
        window->addAnyItem(panel);
    }
    std::string name;
    // If no row is found for the character, the title is built with an empty name.
    if (model::_Chara::ptr c = model::_Chara::findOne(charaId())) name = c->name;
    window->setTitle(model::_SystemText::get("common.window.skill.title", name.c_str()));
    window->setup();
    // Possible only after setup(), which creates the blank panel and gives it the "none" text that
    // is replaced here.
    if (ItemSelectPanel* blank = window->getBlankPanel())
        if (platform::Label* label = blank->getName()) label->setString(model::_SystemText::get("common.button.close"));
    skillWindow_ = window;
    addChild(window, 10);
}

void BattleCharaDetail::onOk() {
    playSelectSound();
    onClose();
}

void BattleCharaDetail::onClose() {
    // Keeps the view alive until the end, since a listener or removeFromParent() may release the
    // last other reference.
    platform::RefPtr<BattleCharaDetail> keep(this);
    // Read before the event goes out, because a listener may change the tutorial's state. The
    // lesson is finished last, when the view is already off the screen.
    const bool lesson = EquipmentTutorial::isRunning();
    postWidgetEvent(kCloseEvent, this);
    removeFromParent();
    if (lesson) EquipmentTutorial::finish();
}

void BattleCharaDetail::onEvent(event::Event* event) {
    if (!event) return;
    platform::Ref* object = event->getObject();
    if (event->isEqualKey(ItemSelectWindowBase::kCloseEvent)) {
        // Close events from item windows share one key, so the sender's identity decides. A window
        // that this view does not hold matches no branch and is ignored.
        if (itemList_ && object == itemList_.get()) {
            onItemListClosed(itemList_.get());
        } else if (qualityWindow_ && object == qualityWindow_.get()) {
            onQualityWindowClosed(qualityWindow_.get());
        } else if (skillWindow_ && object == skillWindow_.get()) {
            // The list is for reading: any close ends it (a finish has removed it already).
            platform::RefPtr<AnyItemSelectWindow> window = skillWindow_;
            skillWindow_ = nullptr;
            window->removeFromParent();
        }
    } else if (event->isEqualKey(ItemSelectPanel::kLongPressEvent)) {
        onLongPress(object);
    } else if (event->isEqualKey(EquipmentItemDetail::kCloseEvent)) {
        // Drops the reference only if it is the current detail view; a late close from one already
        // replaced must not clear its successor.
        if (detail_ && object == detail_.get()) detail_ = nullptr;
    }
}

bool BattleCharaDetail::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    // Names are bound only for this view itself, not for other targets met in the layout.
    if (target != this) return false;
    for (int i = 0; i < kSlotCount; ++i) {
        // The comma discards the binding's own result, so a known name counts as handled either
        // way. "headQuality" matches at i = 2 and goes to slotQualities_[2]. Names not matched
        // here fall through to the base class.
        if (name == kButtonNames[i]) return MYUI_BIND_MEMBER(slotButtons_[i], node), true;
        if (name == kQualityNames[i]) return MYUI_BIND_MEMBER(slotQualities_[i], node), true;
    }
    for (int i = 0; i < 8; ++i)
        if (name == kBonusNames[i]) return MYUI_BIND_MEMBER(bonusTexts_[i], node), true;
    if (name == "skillButton") return MYUI_BIND_MEMBER(skillButton_, node), true;
    if (name == "okButton") return MYUI_BIND_MEMBER(okButton_, node), true;
    return BattleCharaInfo::onAssignMember(target, name, node);
}

platform::layout::MenuHandler BattleCharaDetail::onResolveMenuItemHandler(platform::Ref* target,
                                                                          const std::string& name) {
    if (target != this) return {};
    // The index is captured by value, so each handler keeps its own slot: "onHead" is found at 2
    // and later calls onSlot(2). The handlers hold a plain pointer to the view and do not keep it
    // alive.
    for (int i = 0; i < kSlotCount; ++i)
        if (name == kHandlerNames[i]) return [this, i](platform::Ref*) { onSlot(i); };
    if (name == "onSkill") return [this](platform::Ref*) { onSkill(); };
    if (name == "onOk") return [this](platform::Ref*) { onOk(); };
    // An empty handler means the name is unknown; unlike onAssignMember(), the base class is not
    // asked.
    return {};
}

}  // namespace myui
