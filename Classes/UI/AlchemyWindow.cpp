/*
 * Runs one alchemy from choice to result: the player sets how many to make, picks pieces for the
 * material slots and perhaps an additive, then starts. Loading the layout binds the controls,
 * after which init() settles whether and how often the compound can be made and builds the
 * selection windows. The maps own those windows even while they are off screen, so their
 * selections are the shared state that isEnough(), the row labels and execAlchemy() read. Widgets
 * answer through broadcast events that onEvent() sorts by key. After a change, needs are set
 * first, then labels, OK button and message.
 */
#include "UI/AlchemyWindow.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/HeaderLayer.h"
#include "Layer/InfoDialogLayer.h"
#include "Mapping/database_error.h"
#include "Model/_Equipment.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "Model/_UserCompound.h"
#include "Model/_UserItem.h"
#include "Model/_UserItemCollection.h"
#include "Model/_UserTutorial.h"
#include "UI/ControlPicker.h"
#include "UI/EquipmentItemDetail.h"
#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "UI/NumPad.h"
#include "UI/WidgetEvents.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/layout/LayoutReader.h"

namespace myui {

namespace {

constexpr int kFirstAlchemyTutorial = model::_Compound::kFirstAlchemyTutorial;
constexpr platform::Color3B kRed = AlchemyWindow::kOverChosenColor;

void postScriptHook(int value) {
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(AlchemyWindow::kScriptHookEvent, platform::Integer::create(value)));
}

// True until the first alchemy tutorial is cleared; it gates the script hooks, so later alchemies
// send none.
bool firstAlchemyPending() { return !model::_UserTutorial::isClear(kFirstAlchemyTutorial); }

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647, where a plain cast would
// typically turn negative.
int clampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The text table offers at most two numbers per format; the material label needs three.
std::string materialText(int owned, int selected, int need) {
    static const char* kKey = "alchemy.window.label.material";
    const model::_SystemText::ptr record = model::_SystemText::getCache(kKey);
    if (!record) return kKey;
    // snprintf takes the format on faith, and placeholders other than three integers would be
    // undefined behaviour, so such a text is shown unformatted.
    if (!model::_SystemText::formatMatches(record->text.c_str(), "iii")) return record->text;
    char buffer[256];
    // A result longer than 255 characters is cut, still with its terminator.
    std::snprintf(buffer, sizeof buffer, record->text.c_str(), owned, selected, need);
    return buffer;
}

}  // namespace

AlchemyWindow* AlchemyWindow::create(int compoundId) {
    auto* window = new AlchemyWindow();
    // Autoreleasing comes before init() so that a failed init needs no delete, and so that the
    // temporary reference onClose() may take during init does not end the object's life.
    window->autorelease();
    if (!window->init(compoundId)) return nullptr;
    return window;
}

AlchemyWindow::~AlchemyWindow() {
    // A window destroyed without onClose() is still registered, and the manager must not keep
    // calling it.
    event::EventManager::sharedManager()->removeListener(this);
    // Material windows are reference counted and can outlive this one, so they leave the group
    // before group_ is released.
    for (auto& [slot, window] : materialWindows_) window->setSiblingGroup(nullptr);
}

bool AlchemyWindow::init(int compoundId) {
    setZOrder(kZOrder);
    compoundId_ = compoundId;
    compound_ = model::_Compound::findOne(compoundId);
    if (!compound_) {
        PLATFORM_LOG_ERROR("AlchemyWindow: no compound %d", compoundId);
        return false;
    }
    // Passing this window as owner lets onAssignMember() fill the control fields, so loading
    // precedes their first use. Each use still tests for null, as a layout may lack a control.
    layout_ = platform::layout::LayoutReader::load(kLayoutPath, this, createCustomClassLibrary());
    model::_User::ptr user = model::_User::get();
    playerLevel_ = user ? user->alchemy_level : 0;

    // Closing here is not a failure: create() still returns the window, with isClosed() already
    // true, but without materials, additive window or listeners.
    if (compound_->canCompoundLevel(playerLevel_) >= 1) {
        onClose();
        return true;
    }

    // The list's rule: a compound the owned pieces cannot make at all keeps its controls off, even
    // where a slot rule alone would allow any number (a compound without materials).
    maxNum_ = std::max(0, compound_->canCompoundNum());
    num_ = 1;
    // Set here once and not changed later; every selection handler checks it, so a window opened
    // as not makeable stays that way until it is closed.
    enabled_ = compound_->canCompound(playerLevel_) && maxNum_ > 0;
    setMakeNumLabel();
    for (platform::ControlButton* button : {makeNum_.get(), useItem_.get(), lowButton_.get(), highButton_.get()})
        if (button) button->setEnabled(enabled_);

    // Both builders need num_ and enabled_ from above, and the label and message updates below
    // read the windows they create.
    addMaterials();
    addAdditiveWindow();

    if (layout_) addChild(layout_.get());
    setWindowTitle(compound_);
    updateUseItemLabel();
    if (enabled_) {
        updateMessageText();
    } else if (messageText_) {
        messageText_->setString(model::_SystemText::get("alchemy.window.message.notenough"));
    }
    // updateOkButton() turns it on once a change of number or pieces makes isEnough() true.
    if (okButton_) okButton_->setEnabled(false);
    // These events are registered by name for all senders, which is why onEvent() compares the
    // sender with this window's own widgets. The number pad's events are added only while a pad is
    // open.
    event::EventManager::sharedManager()->addListener(TapItemBase::kTapEvent, this);
    event::EventManager::sharedManager()->addListener(ItemSelectWindowBase::kCloseEvent, this);
    event::EventManager::sharedManager()->addListener(AlchemyEffect::kFinishEvent, this);
    event::EventManager::sharedManager()->addListener(ControlPicker::kCloseEvent, this);
    event::EventManager::sharedManager()->addListener("EquipmentItemDetail::onClose()", this);
    const model::_Item::ptr result = compound_->getResultItem();
    // The detail view shows equipment, so its button is hidden for any other product and for a
    // compound without a result item.
    const bool equipment = result && model::_Equipment::count("item_id = %d", result->id) > 0;
    if (itemDetailButton_ && !equipment) itemDetailButton_->setVisible(false);
    return true;
}

void AlchemyWindow::addMaterials() {
    group_ = ItemSelectGroup::create();
    for (int i = 1; i <= model::_Compound::kMaterialSlots; ++i) {
        // Skipped slots get no map entry, so the maps can have gaps and lookups by slot must
        // expect null. The keys remain the compound's slot numbers, starting at 1.
        if (!compound_->hasMaterialWindow(i)) continue;
        const model::_Item::ptr item = compound_->getMaterialItem(i);
        if (!item) continue;
        TapItem* entry = TapItem::create();
        entry->setup(kMaterialEntryPath, i, item->id, item->name, 0);
        // The row shows owned, chosen and needed pieces in its own text; a count would repeat it.
        entry->setVisibleNumText(false);
        entry->setVisibleQualityText(false);
        entry->setVisiblePriceText(false);
        // Rows go downwards by slot number: slot 1 sits at y = 30 - 30 = 0, slot 2 at -30 and slot
        // 5 at -120. A skipped slot leaves its row empty.
        entry->setPosition(platform::Point(0, kMaterialSpacing - kMaterialSpacing * static_cast<float>(i)));
        entry->setTag(i);
        if (model::_UserItemCollection::isNew(item->id)) entry->setShadowSprite(true);
        entry->setEnable(enabled_);
        if (material_) material_->addChild(entry);
        materialEntries_[i] = entry;

        const int need = clampToInt(compound_->getMaterialNeed(i, num_));
        SameItemSelectWindow* window = SameItemSelectWindow::create(item->id, need);
        window->setup();
        // All material windows join one group, because two slots may ask for the same item and
        // draw on the same pieces.
        window->setSiblingGroup(group_.get());
        // This reference keeps the window and its selection alive, since it becomes a child only
        // while the player has it open.
        materialWindows_[i] = window;
        if (enabled_) {
            setMaterialLabel(entry, window, 0, need);
        } else {
            setMaterialLabelForCantCompound(entry, window, need);
        }
    }
}

void AlchemyWindow::addAdditiveWindow() {
    MultiItemSelectWindow* window = MultiItemSelectWindow::create();
    window->setOneSelect(true);
    // One choice is made, the blank or an additive: the count reads "1/1", not "1/0".
    window->setNeedNum(1);
    window->setUseBlankPanel(true);
    window->setItemType("compound_item");
    window->setTitle(model::_SystemText::get("alchemy.window.compound.item.title"));
    window->setup();
    // Starting on the blank panel makes "no additive" a real choice, which getAdditiveItemId()
    // reports as 0.
    if (ItemSelectPanel* blank = window->getBlankPanel()) blank->setSelected(true);
    additiveWindow_ = window;
}

SameItemSelectWindow* AlchemyWindow::getMaterialWindow(int i) const {
    auto it = materialWindows_.find(i);
    return it == materialWindows_.end() ? nullptr : it->second.get();
}

TapItem* AlchemyWindow::getMaterialEntry(int i) const {
    auto it = materialEntries_.find(i);
    return it == materialEntries_.end() ? nullptr : it->second.get();
}

// Collects the chosen piece ids from each window and turns them into records on every call, so
// nothing here has to be kept in step with the windows. A slot with no choice still gets an entry.
model::_Compound::MaterialSelection AlchemyWindow::getSelection() const {
    model::_Compound::MaterialSelection selection;
    for (const auto& [slot, window] : materialWindows_) {
        selection[slot] = model::_UserItem::getItems(window->getSelectPieceIds());
    }
    return selection;
}

int AlchemyWindow::getAdditiveItemId() const {
    if (!additiveWindow_) return 0;
    ItemSelectPanel* first = additiveWindow_->getSelectPanelFirst();
    // A missing panel, the blank choice and any item id that is not positive all come out as 0.
    return first && first->getItemId() > 0 ? first->getItemId() : 0;
}

int AlchemyWindow::calcAfterQuality() const { return compound_->calcAfterQuality(getSelection(), getAdditiveItemId()); }

// The one test behind the OK button, the message and execAlchemy(), so what the player sees and
// what can be started agree. The additive plays no part in it.
bool AlchemyWindow::isEnough() const {
    if (!enabled_ || num_ < 1) return false;
    return compound_->isEnough(num_, getSelection());
}

std::optional<model::_Compound::Product> AlchemyWindow::execAlchemy() {
    // Tested again here because this method is public and can be called without going through the
    // button.
    if (!isEnough()) return std::nullopt;
    return compound_->execAlchemy(num_, getSelection(), getAdditiveItemId());
}

void AlchemyWindow::setMakeNum(int value) {
    // The upper bound is at least 1 because std::clamp needs low <= high, and maxNum_ may be 0.
    // With maxNum_ 7, a value of 12 becomes 7 and 0 becomes 1.
    num_ = std::clamp(value, 1, std::max(1, maxNum_));
    setMakeNumLabel();
    // Needs go to the windows before the labels are refreshed, as refreshMaterialLabel() reads the
    // need back from the window.
    for (auto& [slot, window] : materialWindows_) window->setNeedNum(clampToInt(compound_->getMaterialNeed(slot, num_)));
    refreshAllMaterialLabels();
    updateOkButton();
    updateMessageText();
}

void AlchemyWindow::setMakeNumLabel() {
    if (!makeNum_) return;
    makeNum_->setTitleForState(model::_SystemText::get("alchemy.window.make.num", num_),
                               platform::ControlState::Normal);
}

void AlchemyWindow::setWindowTitle(const model::_Compound::ptr& compound) {
    if (!itemName_ || !compound) return;
    const model::_Item::ptr result = compound->getResultItem();
    itemName_->setString(model::_SystemText::get("alchemy.window.title", result ? result->name.c_str() : ""));
}

void AlchemyWindow::setMaterialLabel(TapItem* entry, SameItemSelectWindow* window, int selected, int need) {
    if (!entry || !window) return;
    entry->setAnyText(materialText(window->getHaveItemNum(), selected, need));
    // Only a surplus is red: 6 chosen for a need of 4 is, while 4 of 4 or 2 of 4 keeps the name's
    // colour. Choosing the normal colour explicitly also clears an earlier red.
    entry->setColorAnyText(selected > need ? kRed : entry->getColorName());
}

// Nothing can be chosen in this state, so the chosen count is fixed at 0 and red marks a material
// the player has none of. Owning 3 of 5 needed keeps the normal colour, although the compound
// cannot be made.
void AlchemyWindow::setMaterialLabelForCantCompound(TapItem* entry, SameItemSelectWindow* window, int need) {
    if (!entry || !window) return;
    const int owned = window->getHaveItemNum();
    if (owned > 0) {
        entry->setAnyText(materialText(owned, 0, need));
        entry->setColorAnyText(entry->getColorName());
    } else {
        entry->setAnyText(materialText(0, 0, need));
        entry->setColorAnyText(kRed);
    }
}

void AlchemyWindow::refreshMaterialLabel(int slot) {
    SameItemSelectWindow* window = getMaterialWindow(slot);
    TapItem* entry = getMaterialEntry(slot);
    if (!window || !entry) return;
    if (enabled_) {
        setMaterialLabel(entry, window, window->getSelectedNum(), window->getNeedNum());
    } else {
        setMaterialLabelForCantCompound(entry, window, window->getNeedNum());
    }
}

void AlchemyWindow::refreshAllMaterialLabels() {
    for (const auto& [slot, window] : materialWindows_) refreshMaterialLabel(slot);
}

void AlchemyWindow::updateOkButton() {
    if (okButton_) okButton_->setEnabled(isEnough());
}

void AlchemyWindow::updateMessageText() {
    if (!messageText_) return;
    if (!enabled_) {
        messageText_->setString(model::_SystemText::get("alchemy.window.message.notenough"));
    } else if (isEnough()) {
        // Multiplied in 64 bits and clamped only for display: 3 makes at 40 give 120, while
        // 100,000 at 50,000 shows 2,147,483,647 instead of overflowing.
        const std::int64_t exp = static_cast<std::int64_t>(num_) * compound_->exp;
        messageText_->setString(model::_SystemText::get("alchemy.window.message.after", calcAfterQuality(), clampToInt(exp)));
    } else {
        messageText_->setString(model::_SystemText::get("alchemy.window.message.begin"));
    }
}

void AlchemyWindow::updateUseItemLabel() {
    if (!useItem_) return;
    // The "none" text stays when no additive is chosen or when its item record is not found.
    std::string title = model::_SystemText::get("compound_item.none");
    if (const int additive = getAdditiveItemId()) {
        if (model::_Item::ptr item = model::_Item::findOne(additive)) title = item->name;
    }
    useItem_->setTitleForState(title, platform::ControlState::Normal);
}

// Compares addresses only, so a null pointer or another owner's window gives 0, which no slot
// uses. Callers rely on that to treat the result as a yes or no.
int AlchemyWindow::slotOfWindow(const ItemSelectWindowBase* window) const {
    for (const auto& [slot, w] : materialWindows_)
        if (w.get() == window) return slot;
    return 0;
}

int AlchemyWindow::slotOfEntry(const TapItemBase* entry) const {
    for (const auto& [slot, e] : materialEntries_)
        if (e.get() == entry) return slot;
    return 0;
}

void AlchemyWindow::onSelectMakeNum() {
    if (!enabled_) return;
    playSelectSound();
    // Registered for the life of one pad; finish, cancel and onExit() each undo it through
    // stopListeningToPad().
    event::EventManager::sharedManager()->addListener(NumPad::kFinishEvent, this);
    event::EventManager::sharedManager()->addListener(NumPad::kCancelEvent, this);
    NumPad* pad = NumPad::create();
    pad->setNum(num_);
    pad->setMinNum(1);
    // The pad gets the same limits that setMakeNum() enforces, so a number entered within them is
    // taken over unchanged.
    pad->setMaxNum(maxNum_);
    pad->setTitle(model::_SystemText::get("alchemy.numpad.title"));
    addChild(pad, 1000);
}

void AlchemyWindow::stopListeningToPad() {
    event::EventManager::sharedManager()->removeListener(NumPad::kFinishEvent, this);
    event::EventManager::sharedManager()->removeListener(NumPad::kCancelEvent, this);
}

void AlchemyWindow::onNumPadFinish(event::Event* event) {
    auto* pad = platform::dyncast<NumPad>(event->getObject());
    if (pad) setMakeNum(pad->getNum());
    // Runs even if the sender was not a pad, so the listeners do not stay behind.
    stopListeningToPad();
}

void AlchemyWindow::onSelectMaterial(int slot) {
    SameItemSelectWindow* window = getMaterialWindow(slot);
    // A window that already has a parent is open; adding it a second time would break the rule
    // that a node has one parent.
    if (!window || !enabled_ || window->getParent()) return;
    window->setNeedNum(clampToInt(compound_->getMaterialNeed(slot, num_)));
    addChild(window, 500);
    if (firstAlchemyPending()) {
        postScriptHook(-2);
        // Sent after the -2 hook, and only for slot 1 while its pieces do not yet cover the need.
        if (slot == 1 && !window->isEnough()) postScriptHook(3);
    }
}

void AlchemyWindow::onSelectWindowClosed(ItemSelectWindowBase* window) {
    // No cleanup, because the window is reopened later and cleanup would stop its actions and
    // scheduled callbacks. The map or additiveWindow_ still holds it after removal.
    if (window->getParent() == this) window->removeFromParentAndCleanup(false);
    // Slot 0 here means the additive window: it changes the quality and the button text but not
    // isEnough(), so the OK button needs no update.
    if (const int slot = slotOfWindow(window)) {
        refreshMaterialLabel(slot);
        updateOkButton();
        updateMessageText();
        if (firstAlchemyPending()) {
            // The cast holds because slotOfWindow() found this very pointer in materialWindows_.
            // With enough pieces slot 2 sends 5, otherwise the hook value is -1.
            auto* same = static_cast<SameItemSelectWindow*>(window);
            postScriptHook(same->isEnough() ? slot + 3 : -1);
        }
    }
    updateUseItemLabel();
    updateMessageText();
}

void AlchemyWindow::onSelectUseItem() {
    if (!enabled_ || !additiveWindow_ || additiveWindow_->getParent()) return;
    playSelectSound();
    addChild(additiveWindow_.get(), 500);
}

void AlchemyWindow::autoSelect(bool highestFirst) {
    if (!enabled_) return;
    playSelectSound();
    // Clear every window first: slots sharing an item must not keep each other's old pieces.
    for (auto& [slot, window] : materialWindows_) window->onClearSelect();
    // The map runs in ascending slot order, so where slots share an item the lower slot chooses
    // first. Each need is set before the automatic choice that has to meet it.
    for (auto& [slot, window] : materialWindows_) {
        window->setNeedNum(clampToInt(compound_->getMaterialNeed(slot, num_)));
        if (highestFirst) {
            window->autoSelectHigh();
        } else {
            window->autoSelectLow();
        }
    }
    refreshAllMaterialLabels();
    updateOkButton();
    updateMessageText();
}

void AlchemyWindow::onSelectLowAll() { autoSelect(false); }

void AlchemyWindow::onSelectHighAll() { autoSelect(true); }

void AlchemyWindow::onItemDetail() {
    playSelectSound();
    const model::_Item::ptr result = compound_ ? compound_->getResultItem() : model::_Item::ptr();
    if (!result || !model::_Equipment::get(result->id)) return;
    // The product as the shop's pieces come: at quality 50, the quality the values are given for.
    EquipmentItemDetail* detail = EquipmentItemDetail::create();
    detail->setup(result->id, 50);
    detail->setPosition(0, -20);
    addChild(detail, 1000);
}

void AlchemyWindow::onCancel() {
    playSelectSound();
    onClose();
}

// Reached from cancel, from the end of the effect and from init(); closed_ makes sure the close
// event goes out once. The window does not take itself off its parent here.
void AlchemyWindow::onClose() {
    if (closed_) return;
    closed_ = true;
    // A receiver of the close event may drop the last other reference, so this one keeps the
    // object alive until the method returns.
    platform::RefPtr<AlchemyWindow> keep(this);
    event::EventManager::sharedManager()->removeListener(this);
    postWidgetEvent(kCloseEvent, this);
}

void AlchemyWindow::onAlchemyStart() {
    // started_ stops a second tap from using up pieces again while the effect plays.
    if (started_ || !isEnough()) return;
    playSelectSound();
    if (firstAlchemyPending()) postScriptHook(-3);

    // Everything the effect shows is read before execAlchemy(), which uses up the selected pieces
    // and records the product; read afterwards, the quality and the "new" state could differ.
    const model::_Item::ptr result = compound_->getResultItem();
    const std::string name = result ? result->name : std::string();
    const bool neverMade = model::_UserCompound::isNew(compound_->r_id);
    const int quality = calcAfterQuality();
    AlchemyEffect* effect = AlchemyEffect::create(kEffectPath, compound_->r_id, name);
    if (effect) {
        for (const model::_Item::ptr& item : compound_->getMaterialItems()) effect->addItem(item);
        // Pieces per make times makes: 2 for each of 5 makes shows 10.
        const std::int64_t count = static_cast<std::int64_t>(compound_->r_val) * num_;
        effect->setNum(clampToInt(count));
        effect->setQuality(quality);
        if (!neverMade) effect->disableNewIcon();
    }

    std::optional<model::_Compound::Product> product;
    try {
        product = execAlchemy();
    } catch (const marrowdin::database_error& error) {
        // Rolled back already; the tap handler is the last place that can keep the game running.
        PLATFORM_LOG_ERROR("AlchemyWindow: the alchemy of compound %d failed: %s", compoundId_, error.what());
        // SQLite's own text for a full disk: the player must hear why nothing was made.
        if (std::string(error.what()).find("disk is full") != std::string::npos) {
            if (layer::InfoDialogLayer* dialog = layer::InfoDialogLayer::createSingle()) {
                dialog->setTitle(model::_SystemText::get("alchemy.window.storage.title"));
                dialog->setBody(model::_SystemText::get("alchemy.window.storage.full"));
                dialog->setOKLabel(model::_SystemText::get("alchemy.window.storage.ok"));
                dialog->show();
            }
        }
    }
    // Both an empty result and a caught database error end here. started_ is still false, so the
    // player can try again, and the autoreleased effect, never added as a child, is simply let go.
    if (!product) {
        PLATFORM_LOG_ERROR("AlchemyWindow: the alchemy of compound %d was not made", compoundId_);
        updateOkButton();
        updateMessageText();
        return;
    }
    started_ = true;
    if (okButton_) okButton_->setEnabled(false);
    if (effect) {
        effect_ = effect;
        addChild(effect, 900);
    } else {
        // Without an effect no finish event will come, so the closing steps are run directly.
        onEffectFinished();
    }
}

void AlchemyWindow::onEffectFinished() {
    if (effect_) {
        effect_->removeFromParent();
        effect_ = nullptr;
    }
    onClose();
    // Sent last and without touching a member, so it does not depend on the window still existing
    // after onClose().
    event::EventManager::sharedManager()->sendEvent(event::Event::make(layer::HeaderLayer::kUpdateKey));
}

void AlchemyWindow::onEvent(event::Event* event) {
    if (!event) return;
    platform::Ref* object = event->getObject();
    if (event->isEqualKey(NumPad::kFinishEvent)) {
        onNumPadFinish(event);
    } else if (event->isEqualKey(NumPad::kCancelEvent)) {
        stopListeningToPad();
    } else if (event->isEqualKey(TapItemBase::kTapEvent)) {
        if (const int slot = slotOfEntry(platform::dyncast<TapItemBase>(object))) onSelectMaterial(slot);
    } else if (event->isEqualKey(ItemSelectWindowBase::kCloseEvent)) {
        auto* window = platform::dyncast<ItemSelectWindowBase>(object);
        // Other windows post the same close event, so only this window's material windows and its
        // additive window are accepted.
        if (window && (slotOfWindow(window) || window == additiveWindow_.get())) onSelectWindowClosed(window);
    } else if (event->isEqualKey(AlchemyEffect::kFinishEvent)) {
        // effect_ is null while no effect plays, so without the first test an event with no object
        // would match it and close the window.
        if (object && object == effect_.get()) onEffectFinished();
    } else if (event->isEqualKey(ControlPicker::kCloseEvent)) {
        if (auto* picker = platform::dyncast<ControlPicker>(object)) {
            useItemIndex_ = picker->selectedRow();
            picker->removeFromParent();
        }
    }
}

// Covers leaving the scene with a pad still open. The listeners from init() remain until onClose()
// or the destructor.
void AlchemyWindow::onExit() {
    stopListeningToPad();
    platform::Layer::onExit();
}

// The names must match those in the layout. The comma expression returns true for a known name;
// false tells the loader that this window does not own it.
bool AlchemyWindow::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "itemName") return MYUI_BIND_MEMBER(itemName_, node), true;
    if (name == "makeNum") return MYUI_BIND_MEMBER(makeNum_, node), true;
    if (name == "useItem") return MYUI_BIND_MEMBER(useItem_, node), true;
    if (name == "okButton") return MYUI_BIND_MEMBER(okButton_, node), true;
    if (name == "material") return MYUI_BIND_MEMBER(material_, node), true;
    if (name == "messageText") return MYUI_BIND_MEMBER(messageText_, node), true;
    if (name == "lowButton") return MYUI_BIND_MEMBER(lowButton_, node), true;
    if (name == "highButton") return MYUI_BIND_MEMBER(highButton_, node), true;
    if (name == "itemDetailButton") return MYUI_BIND_MEMBER(itemDetailButton_, node), true;
    return false;
}

platform::layout::MenuHandler AlchemyWindow::onResolveMenuItemHandler(platform::Ref* target,
                                                                      const std::string& name) {
    if (target != this) return {};
    // The handlers capture a plain pointer: a counted one would make the window and its own
    // buttons hold each other and never be released.
    if (name == "onAlchemyStart") return [this](platform::Ref*) { onAlchemyStart(); };
    if (name == "onSelectMakeNum") return [this](platform::Ref*) { onSelectMakeNum(); };
    if (name == "onSelectUseItem") return [this](platform::Ref*) { onSelectUseItem(); };
    if (name == "onCancel") return [this](platform::Ref*) { onCancel(); };
    if (name == "onSelectLowAll") return [this](platform::Ref*) { onSelectLowAll(); };
    if (name == "onSelectHighAll") return [this](platform::Ref*) { onSelectHighAll(); };
    if (name == "onItemDetail") return [this](platform::Ref*) { onItemDetail(); };
    return {};
}

platform::layout::ControlHandler AlchemyWindow::onResolveControlHandler(platform::Ref* target,
                                                                        const std::string& name, std::uint32_t) {
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    // An unknown name must stay an empty handler; wrapping it would produce one that looks valid
    // and fails when called.
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

}  // namespace myui
