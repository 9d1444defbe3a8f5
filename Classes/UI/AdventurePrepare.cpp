/*
 * Runs the choice of an area and a party for one dungeon, from listing both to paying and setting
 * out. Both lists are built as hidden windows up front, and onEnter subscribes to the event bus
 * and reveals the area list. From then on everything arrives through onEvent: a tap picks an area
 * or toggles a companion, the finish button leads to a dialog, and that dialog's OK leads to
 * gotoAdventure. The selected area, the selected row ids and the current dialog are the state
 * these steps share. Every way out passes through onClose, which posts the closing event once.
 */
#include "UI/AdventurePrepare.h"

#include <algorithm>

#include "Analytics/GA.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/HeaderLayer.h"
#include "Mapping/Transaction.h"
#include "Model/_UserBattle.h"
#include "Model/_Area.h"
#include "Model/_Chara.h"
#include "Model/_Companion.h"
#include "Model/_Item.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "Model/_UserArea.h"
#include "Model/_UserTutorial.h"
#include "UI/AdventureHooks.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"

namespace myui {

namespace {

// These keys are plain text shared with the senders and receivers of the events. A spelling that
// differs from theirs still compiles, but the event simply goes unheard.
constexpr const char* kScriptHookEvent = "ScriptRunner::callScriptFunc()";
constexpr const char* kTabClose = "TabWindow::onClose()";
constexpr const char* kTabFinish = "TabWindow::onFinish()";
constexpr const char* kTabBack = "TabWindow::onBack()";
constexpr const char* kRewardClose = "RewardDialogLayer::onClose";
constexpr float kFaceScale = 0.75f;

// Tells a running tutorial script how far the player has got. The values follow the flow: 2 once
// an area is picked, 3 while at least one companion is chosen, 4 when the confirmation opens from
// onFinish, and 5 when it is accepted.
void postScriptHook(int value) {
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(kScriptHookEvent, platform::Integer::create(value)));
}

// Asks the header to refresh. Callers send it after the user's record has been changed and saved,
// so that the header does not show the old money or power.
void postHeaderUpdate() {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(layer::HeaderLayer::kUpdateKey));
}

const char* text(const char* key) { return model::_SystemText::get(key); }

/// A window of one page in one column, with the labels both lists share.
TabWindow* makeListWindow(const std::string& title, bool single) {
    TabWindow* window = TabWindow::create(AdventurePrepare::kWindowPath);
    if (!window) return nullptr;
    window->setTabName(1, title);
    window->setFinishLabel(text("adventure.button.finish"));
    window->setCancelLabel(text("common.button.close"));
    window->setBackLabel(text("common.button.back"));
    window->setSingleType(single);
    window->setVisibleFinish(true);
    // Finish starts disabled. onSelectCompanion enables it for the companion window once somebody
    // is chosen; the area window's button stays disabled, because tapping an area is itself the
    // choice.
    window->setEnableFinish(false);
    // Hidden until showAreaList or showCompanionList picks which of the two windows is seen.
    window->setVisible(false);
    return window;
}

}  // namespace

// Does not return null for an unknown dungeon: init logs the id and still succeeds, and the window
// titles get an empty dungeon name.
AdventurePrepare* AdventurePrepare::create(int dungeonId) {
    auto* window = new AdventurePrepare();
    window->autorelease();
    window->init(dungeonId);
    return window;
}

AdventurePrepare::~AdventurePrepare() { event::EventManager::sharedManager()->removeListener(this); }

bool AdventurePrepare::init(int dungeonId) {
    dungeonId_ = dungeonId;
    dungeon_ = model::_Dungeon::findOne(dungeonId);
    if (!dungeon_) PLATFORM_LOG_ERROR("AdventurePrepare: no dungeon %d", dungeonId);
    setupAreaList();
    setupCompanionList();
    setBackLayer();
    return true;
}

void AdventurePrepare::onEnter() {
    ModalLayer::onEnter();
    // Registered only while shown: the bus keeps its listeners alive.
    event::EventManager* bus = event::EventManager::sharedManager();
    // The bus delivers these keys from any sender, not just from this window's children, which is
    // why onEvent compares the sender with its own windows, entries and dialog before acting.
    for (const char* key : {TapItemBase::kTapEvent, kTabClose, kTabFinish, kTabBack, kRewardClose,
                            layer::InfoDialogLayer::kOkKey, layer::InfoDialogLayer::kCancelKey})
        bus->addListener(key, this);
    showAreaList();
    AdventureHooks::get().setMessagesModal(false);
    AdventureHooks::get().showMessage("adventure.select.area");
    // The script starts on each entry until gotoAdventure clears the tutorial, so a player who
    // closes the window without setting out sees it again next time.
    if (!model::_UserTutorial::isClear(kAdventureTutorial))
        AdventureHooks::get().runScript("adventure_prepare_tutorial_one");
}

// Builds the area window from scratch; calling it again replaces the old window. An area is listed
// when the player has a row for it, so a missing row means the area is still locked and is left
// out.
void AdventurePrepare::setupAreaList() {
    const std::string dungeonName = dungeon_ ? dungeon_->name : std::string();
    if (areaWindow_) areaWindow_->removeFromParent();
    areaWindow_ = makeListWindow(model::_SystemText::get("adventure.area", dungeonName.c_str()), true);
    if (!areaWindow_) return;
    // Asked once before the loop, because the answer decides the state of every entry and not just
    // of the area that is under way.
    const bool anyInAdventure = model::_UserArea::inAnyAdventure();
    for (const model::_Area::ptr& area : model::_Area::getAll(dungeonId_)) {
        model::_UserArea::ptr row = model::_UserArea::get(area->id);
        // The first area opens the first time the dungeon's list is built.
        if (!row && area->area_index == 1) row = model::_UserArea::add(area);
        if (!row) continue;
        TapItemBase* item = TapItemBase::create();
        item->setup(kAreaEntryPath, area->id);
        item->setName(area->name);
        item->setAnyText(area->detail);
        item->setAnyText2(model::_SystemText::get("adventure.area.power.title", area->power));
        const bool inAdventure = row->in_adventure != 0;
        // While one adventure is under way only its area can be chosen, to resume it.
        item->setEnable(inAdventure || !anyInAdventure);
        platform::Sprite* icon = nullptr;
        // Being under way wins over being new: an area with both flags set shows the adventure
        // icon.
        if (inAdventure) {
            icon = platform::Sprite::create(kIconInAdventure);
        } else if (row->is_new != 0) {
            icon = platform::Sprite::create(kIconNew);
        }
        if (icon) {
            item->setIconSprite(icon);
        } else {
            item->setVisibleIcon(false);
        }
        areaWindow_->addItem(1, item);
    }
    areaWindow_->setVisibleBackButton(false);
    areaWindow_->show(1);
    addChild(areaWindow_.get());
}

// Rebuilds the companion window with one toggle per owned companion. The maps and the selection
// are emptied along with the old window, since their entries belonged to it; a rebuild therefore
// also drops the player's choice.
void AdventurePrepare::setupCompanionList() {
    const std::string dungeonName = dungeon_ ? dungeon_->name : std::string();
    if (companionWindow_) companionWindow_->removeFromParent();
    companionItems_.clear();
    selected_.clear();
    companionWindow_ = makeListWindow(model::_SystemText::get("adventure.companion", dungeonName.c_str()), true);
    if (!companionWindow_) return;
    for (const model::_UserCompanion::ptr& row : model::_UserCompanion::getAll()) {
        const model::_Companion::ptr companion = row->getCompanion();
        if (!companion) continue;
        const model::_Chara::ptr chara = companion->getChara();
        // Entries are keyed by the id of the player's companion row, not by the companion's master
        // id. The same number goes into selected_ and is later passed to _UserCompanion::findOne.
        const int rowId = static_cast<int>(row.get_id());
        TapItemToggle* item = TapItemToggle::create();
        item->setup(kCompanionEntryPath, rowId);
        // A companion without a character record is still listed and can be hired, but its entry
        // gets neither face nor name.
        if (chara) {
            if (platform::Sprite* face = chara->getSprite()) item->setIconSprite(face);
            // A face cell is wider than the entry's icon column; shrunk, it stays clear of the texts.
            if (platform::Sprite* icon = item->getIcon()) icon->setScale(kFaceScale);
            item->setName(chara->name);
        }
        item->setAnyText(companion->collect_detail);
        // The number set here is what selectedPrice and checkCompanionMoney read back through
        // getPrice; the next call sets the text the player sees. Both have to come from the same
        // value, or the shown fee and the charged fee differ.
        item->setPrice(companion->price);
        item->setPriceText(companion->price);
        item->setLevelText(row->level);
        item->setAnyText2(text("adventure.money.notenough"));
        item->setVisibleAnyText2(false);
        // checkCompanionMoney skips rows that are away, so this disabled state survives the money
        // check at the end of this method and the ones after each tap.
        if (row->in_adventure != 0) item->setEnable(false);
        companionItems_[rowId] = item;
        companionWindow_->addItem(1, item);
    }
    companionWindow_->setVisibleBackButton(true);
    companionWindow_->show(1);
    addChild(companionWindow_.get());
    // Needs companionItems_ to be filled, so it runs after the loop. It disables those the player
    // cannot afford even before anyone is chosen.
    checkCompanionMoney();
    updateCompanionSelectNum();
}

// Switches visibility and nothing else. Going back from the companions keeps the party, so the
// player can pick another area without choosing everyone again.
void AdventurePrepare::showAreaList() {
    if (areaWindow_) areaWindow_->setVisible(true);
    if (companionWindow_) companionWindow_->setVisible(false);
}

void AdventurePrepare::showCompanionList() {
    if (areaWindow_) areaWindow_->setVisible(false);
    if (companionWindow_) companionWindow_->setVisible(true);
}

// Adds up the fees of the chosen companions from their entries: 100 and 250 give 350. An id
// without an entry adds nothing, and an empty selection costs 0.
int AdventurePrepare::selectedPrice() const {
    int total = 0;
    for (int id : selected_) {
        auto found = companionItems_.find(id);
        if (found != companionItems_.end()) total += found->second->getPrice();
    }
    return total;
}

// Updates which companions can still be added with the money left after the current choice. With
// 500 money and 300 already committed, 200 remains: an entry priced 200 stays enabled, while one
// priced 250 is disabled and shows the shortage notice in place of its level. It must run after
// every change to the selection.
void AdventurePrepare::checkCompanionMoney() {
    model::_User::ptr user = model::_User::get();
    // A missing user counts as having no money, so that only free companions stay enabled.
    const int remaining = (user ? user->money : 0) - selectedPrice();
    for (const auto& [id, item] : companionItems_) {
        // Chosen entries are left alone, since their price is already part of the sum. Testing
        // them against the remainder could disable them and keep the player from taking them back.
        if (item->isSelected()) continue;
        model::_UserCompanion::ptr row = model::_UserCompanion::findOne(id);
        // A companion away on an adventure stays unavailable whatever the money says.
        if (row && row->in_adventure != 0) continue;
        const bool affordable = item->getPrice() <= remaining;
        item->setEnable(affordable);
        item->setVisibleAnyText2(!affordable);
        item->setVisibleLevelText(affordable);
    }
}

void AdventurePrepare::updateCompanionSelectNum() {
    if (!companionWindow_) return;
    if (platform::Label* label = companionWindow_->getSelectNum()) {
        label->setString(model::_SystemText::get("common.same.item.select.num", static_cast<int>(selected_.size()),
                                                 kMaxCompanions));
        label->setVisible(true);
    }
}

void AdventurePrepare::onSelectArea(TapItemBase* item) {
    // Stored before the resume test, because whoever handles the closing event reads the area
    // through getSelectArea.
    selectArea_ = item->getId();
    model::_UserArea::ptr row = model::_UserArea::get(selectArea_);
    if (row && row->in_adventure != 0) {
        // Resuming costs nothing: the party, the power and the fees were taken when it set out.
        gotoAdventure_ = true;
        onClose();
        return;
    }
    AdventureHooks::get().showMessage("adventure.select.companion");
    showCompanionList();
    // Sent after the switch, so a script that reacts to it finds the companion list already
    // visible.
    postScriptHook(2);
}

// Toggles one companion and then refreshes everything that depends on the selection. With three
// already chosen, a tap on a fourth changes nothing; one has to be released first. selected_ and
// the entry's own selected flag are changed together and must stay in step, because the price
// comes from the first and the money check reads the second.
void AdventurePrepare::onSelectCompanion(TapItemToggle* item) {
    const int id = item->getId();
    auto at = std::find(selected_.begin(), selected_.end(), id);
    if (item->isSelected()) {
        item->setSelected(false);
        if (at != selected_.end()) selected_.erase(at);
    } else if (static_cast<int>(selected_.size()) < kMaxCompanions) {
        selected_.push_back(id);
        item->setSelected(true);
    }
    checkCompanionMoney();
    updateCompanionSelectNum();
    const bool any = !selected_.empty();
    // Releasing the last companion disables the button again, so an empty party cannot be
    // confirmed from here.
    if (companionWindow_) companionWindow_->setEnableFinish(any);
    if (any) postScriptHook(3);
}

// Decides which dialog follows the finish button. Power equal to the area's need is enough: at a
// need of 30, a player with 30 gets the confirmation and one with 29 is offered a magic item.
// Nothing is spent yet.
void AdventurePrepare::onFinish() {
    const model::_Area::ptr area = model::_Area::findOne(selectArea_);
    model::_User::ptr user = model::_User::get();
    if (!area || !user) return;
    if (user->getAdventurePower() < area->power) {
        showMagicItemUse();
        return;
    }
    showConfirm();
    postScriptHook(4);
}

// Shared last step of every dialog. The type tells onDialogOk what an OK means, and infoDialog_ is
// replaced before the dialog is shown so that onEvent accepts its answer and ignores that of an
// earlier one.
void AdventurePrepare::openDialog(layer::InfoDialogLayer* dialog, int type) {
    if (!dialog) return;
    dialog->setType(type);
    dialog->setObject(this);
    infoDialog_ = dialog;
    dialog->show();
}

// Asks for the final yes, naming the dungeon, the area and the party. It is reached from onFinish
// and again after a magic item has been used, so it reads the area and the companions afresh each
// time.
void AdventurePrepare::showConfirm() {
    layer::InfoDialogLayer* dialog = layer::InfoDialogLayer::create();
    if (!dialog) return;
    const model::_Area::ptr area = model::_Area::findOne(selectArea_);
    std::string body = model::_SystemText::get("adventure.confirm.body", dungeon_ ? dungeon_->name.c_str() : "",
                                               area ? area->name.c_str() : "");
    std::string names;
    for (int id : selected_) {
        model::_UserCompanion::ptr row = model::_UserCompanion::findOne(id);
        const model::_Companion::ptr companion = row ? row->getCompanion() : model::_Companion::ptr();
        const model::_Chara::ptr chara = companion ? companion->getChara() : model::_Chara::ptr();
        if (!chara) continue;
        // The separator goes before each name but the first, giving "A, B, C" in the order chosen.
        // A companion whose records are not found is left out of the text only; gotoAdventure does
        // its own check.
        if (!names.empty()) names += ", ";
        names += chara->name;
    }
    body += names;
    dialog->setTitle(text("adventure.confirm.title"));
    dialog->setBody(body.c_str());
    dialog->setOKLabel(text("adventure.button.finish"));
    dialog->setCancelLabel(text("common.button.back"));
    openDialog(dialog, kDialogConfirm);
}

void AdventurePrepare::showMagicItemUse() {
    layer::InfoDialogLayer* dialog = layer::InfoDialogLayer::create(kMagicItemDialogPath);
    if (!dialog) return;
    dialog->setTitle(text("adventure.magic.item.title"));
    dialog->setBody(model::_SystemText::get("adventure.magic.item.body", text("common.name.magic_item")));
    dialog->setOKLabel(text("adventure.magic.item.ok"));
    dialog->setCancelLabel(text("adventure.magic.item.cancel"));
    openDialog(dialog, kDialogMagicItem);
}

void AdventurePrepare::showError() {
    layer::InfoDialogLayer* dialog = layer::InfoDialogLayer::createSingle();
    if (!dialog) return;
    dialog->setTitle(text("adventure.prepare.error.title"));
    dialog->setBody(text("adventure.prepare.error.body"));
    openDialog(dialog, kDialogError);
}

void AdventurePrepare::showNoMagicItem() {
    // Its OK closes only the notice: the player stays with the chosen companions.
    layer::InfoDialogLayer* dialog = layer::InfoDialogLayer::createSingle();
    if (!dialog) return;
    dialog->setTitle(text("adventure.magic.item.none.title"));
    dialog->setBody(model::_SystemText::get("adventure.magic.item.none.body", text("common.name.magic_item")));
    openDialog(dialog, kDialogNoMagicItem);
}

// Pays one item and refills the power, with a single save so that both changes are written
// together. It opens no transaction itself; onDialogOk wraps the call in one.
void AdventurePrepare::useMagicItem() {
    model::_User::ptr user = model::_User::get();
    if (!user || !user->canPayItem(1)) {
        showError();
        return;
    }
    user->consumePayItem(1, model::PayHistory::PowerRefill);
    user->recoverAdventurePower();
    user.save();
    postHeaderUpdate();
    analytics::GA::sendEvent("magic_item", "use_power_recover", "1");
}

// Charges the party's fees and the area's power and marks the area and companions as away. The
// records are looked up again here instead of being trusted from the moment of the tap, since they
// may have changed while the dialogs were open.
bool AdventurePrepare::gotoAdventure() {
    const model::_Area::ptr area = model::_Area::findOne(selectArea_);
    model::_User::ptr user = model::_User::get();
    model::_UserArea::ptr areaRow = model::_UserArea::get(selectArea_);
    std::vector<model::_UserCompanion::ptr> party;
    for (int id : selected_)
        if (model::_UserCompanion::ptr row = model::_UserCompanion::findOne(id)) party.push_back(row);
    const int fees = selectedPrice();
    // Every rule is checked before anything changes, so a refusal leaves the file and the shared
    // records as they were.
    const bool allowed = area && user && areaRow && areaRow->in_adventure == 0 && !party.empty() &&
                         party.size() == selected_.size() && user->money >= fees &&
                         user->getAdventurePower() >= area->power &&
                         std::none_of(party.begin(), party.end(),
                                      [](const model::_UserCompanion::ptr& row) { return row->in_adventure != 0; });
    if (!allowed) {
        showError();
        return false;
    }
    // From here to the commit, the area, companion, user, battle and tutorial rows belong
    // together. A new write that is part of setting out has to go before the commit.
    marrowdin::Transaction transaction(model::_UserArea::getConnection());
    areaRow->gotoAdventure();
    areaRow->is_new = 0;
    areaRow.save();
    for (model::_UserCompanion::ptr& row : party) {
        row->gotoAdventure(dungeonId_, selectArea_);
        row.save();
    }
    user->addMoney(-fees);
    if (!user->consumeAdventurePower(area->power)) {
        // Only a clock moving under us gets here; the rollback undoes the rows.
        transaction.rollback();
        showError();
        return false;
    }
    // Saved after both the money and the power have been taken, so one write carries the two
    // costs.
    user.save();
    // The battle row still describes the last adventure; the board must not take its HP.
    model::_UserBattle::ptr battle = model::_UserBattle::get();
    battle->resetForAdventure();
    battle.save();
    if (!model::_UserTutorial::isClear(kAdventureTutorial)) model::_UserTutorial::clear(kAdventureTutorial);
    transaction.commit();
    // Reported after the commit, so a refused departure is not counted. The label joins both ids:
    // dungeon 3 and area 12 give "3_12".
    analytics::GA::sendEvent("adventure", "goto", std::to_string(dungeonId_) + "_" + std::to_string(selectArea_));
    postHeaderUpdate();
    // Must precede onClose, whose listeners read it to tell setting out from merely closing.
    gotoAdventure_ = true;
    onClose();
    return true;
}

void AdventurePrepare::onDialogOk(layer::InfoDialogLayer* dialog) {
    switch (dialog->getType()) {
        case kDialogConfirm:
            postScriptHook(5);
            gotoAdventure();
            break;
        case kDialogMagicItem: {
            model::_User::ptr user = model::_User::get();
            // Tested here although useMagicItem tests it as well: that method answers with the
            // error dialog, whose OK closes the whole window, while this notice lets the player
            // keep preparing.
            if (!user || !user->canPayItem(1)) {
                showNoMagicItem();
                break;
            }
            marrowdin::Transaction::run(model::_User::getConnection(), [this] {
                useMagicItem();
                return true;
            });
            // The refill goes straight to the confirmation. Whether the power now suffices is
            // checked when gotoAdventure runs.
            showConfirm();
            break;
        }
        case kDialogError:
            onClose();
            break;
        default:
            break;
    }
}

// Posts the closing event and does not take the window off the screen itself. closed_ is set
// before sending, so a listener that calls back in gets no second event, and onEvent ignores
// whatever arrives later. The local reference keeps the object alive if a listener releases it.
void AdventurePrepare::onClose() {
    if (closed_) return;
    closed_ = true;
    platform::RefPtr<AdventurePrepare> keep(this);
    event::EventManager::sharedManager()->sendEvent(event::Event::make(kCloseEvent, this));
}

void AdventurePrepare::onExit() {
    event::EventManager::sharedManager()->removeListener(this);
    ModalLayer::onExit();
}

// The null test matters because a window that could not be created is null too, and would
// otherwise equal an event without an object.
bool AdventurePrepare::isMine(platform::Ref* window) const {
    return window && (window == areaWindow_.get() || window == companionWindow_.get());
}

void AdventurePrepare::onEvent(event::Event* event) {
    if (!event || closed_) return;
    // A handler below may end in onClose, after which listeners can drop their references; this
    // one lasts until the method returns.
    platform::RefPtr<AdventurePrepare> keep(this);
    platform::Ref* object = event->getObject();
    if (event->isEqualKey(TapItemBase::kTapEvent)) {
        auto* item = platform::dyncast<TapItemBase>(object);
        if (!item) return;
        // The visible window decides how a tap is read. While the areas are shown, a tap on
        // anything outside that list is dropped instead of being tried as a companion.
        if (areaWindow_ && areaWindow_->isVisible()) {
            const TabWindow::ItemMap entries = areaWindow_->getItems();
            for (const auto& [tab, list] : entries)
                for (const auto& entry : list)
                    if (entry.get() == item) return onSelectArea(item);
            return;
        }
        auto* toggle = platform::dyncast<TapItemToggle>(object);
        auto found = toggle ? companionItems_.find(toggle->getId()) : companionItems_.end();
        // The id alone is not enough, since an entry in some other window may carry the same
        // number; the pointer must match as well.
        if (found != companionItems_.end() && found->second.get() == toggle) onSelectCompanion(toggle);
    } else if (event->isEqualKey(kTabBack)) {
        if (isMine(object)) showAreaList();
    } else if (event->isEqualKey(kTabClose)) {
        if (isMine(object)) onClose();
    } else if (event->isEqualKey(kTabFinish)) {
        if (object == companionWindow_.get()) onFinish();
    } else if (event->isEqualKey(kRewardClose)) {
        onClose();
    } else if (event->isEqualKey(layer::InfoDialogLayer::kOkKey)) {
        auto* dialog = platform::dyncast<layer::InfoDialogLayer>(object);
        if (dialog && dialog == infoDialog_.get()) onDialogOk(dialog);
    }
}

// The two windows are listed even when null, while the dialog appears once one has been opened. It
// remains listed after being dismissed, until another takes its place.
std::vector<std::pair<std::string, platform::Ref*>> AdventurePrepare::getScriptValues() const {
    std::vector<std::pair<std::string, platform::Ref*>> values = {{"areaWindow", areaWindow_.get()},
                                                                  {"companionWindow", companionWindow_.get()}};
    if (infoDialog_) values.emplace_back("infoDialog", infoDialog_.get());
    return values;
}

namespace {

// Adds one bonus field, chosen by the member pointer, over the companions whose type fits the
// item. If two of three fit, with bonuses 2 and 1, the sum is 3. An empty list gives 0, and no
// upper limit is applied, so a caller that needs one has to set it.
int sumOverMatching(const model::_Item& item, const model::_UserCompanion::list& companions, int model::_Companion::*bonus) {
    int sum = 0;
    for (const model::_UserCompanion::ptr& row : companions)
        if (const model::_Companion::ptr companion = row->getCompanion())
            if (companion->compareType(item)) sum += (*companion).*bonus;
    return sum;
}

}  // namespace

int AdventurePrepare::getCompanionItemNum(const model::_Item& item, const model::_UserCompanion::list& companions) {
    return sumOverMatching(item, companions, &model::_Companion::collect_num);
}

int AdventurePrepare::getCompanionItemProbability(const model::_Item& item,
                                                  const model::_UserCompanion::list& companions) {
    return sumOverMatching(item, companions, &model::_Companion::collect_probability);
}

}  // namespace myui
