/*
 * Runs the alchemy screen as a small state machine, where mode_ records which list or window has
 * the screen and so what a tap on an entry means. onEnter loads the layout, which binds the
 * buttons through onAssignMember, and then registers for events. From there the button handlers
 * open lists, and onEvent routes taps, tab changes and closings to the methods that switch mode.
 * pendingCompounds_ carries compounds from showAlchemy to setupTabItem, which builds a tab's
 * entries when that tab is first needed. Scripts, messages and the equipment window are reached
 * through replaceable hooks.
 */
#include "Scene/AlchemyScene.h"

#include "Analytics/GA.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/HeaderLayer.h"
#include "Model/GlobalEntity.h"
#include "Model/_Item.h"
#include "Model/_Recipe.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "Model/_UserTutorial.h"
#include "Scene/SceneChangeRequest.h"
#include "UI/CustomClassLoaders.h"
#include "UI/EquipmentSelectWindow.h"
#include "UI/MemberBinding.h"
#include "UI/TabLabel.h"
#include "UI/WidgetEvents.h"
#include "Util/ScriptRunner.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/lua/LuaEngine.h"
#include "platform/lua/LuaTypeRegistry.h"

namespace scene {

namespace {

// Step numbers for _UserTutorial. The checks below look at step 11 only once step 6 is cleared,
// and at step 16 only once step 15 is cleared.
constexpr int kTutorialAlchemyOne = 6;
constexpr int kTutorialAlchemyTwo = 11;
constexpr int kTutorialEquipmentOne = 15;
constexpr int kTutorialEquipmentTwo = 16;

// onEvent compares incoming keys with these strings, so each must equal the sender's key exactly;
// a mismatch would leave the event unhandled without any error.
constexpr const char* kTabSelectBegin = "TabWindow::onSelectTab()::begin";
constexpr const char* kTabClose = "TabWindow::onClose()";
constexpr const char* kScriptFinish = "ScriptRunner::onFinish()";
constexpr const char* kEquipmentClose = "EquipmentSelectWindow::onClose";

bool cleared(int n) { return model::_UserTutorial::isClear(n); }

void postScriptHook() {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(AlchemyScene::kScriptHookEvent));
}

void postScriptHook(int value) {
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(AlchemyScene::kScriptHookEvent, platform::Integer::create(value)));
}

// By default scripts go to the shared ScriptRunner and the equipment window is really opened,
// while the two message hooks do nothing.
AlchemyScene::Hooks defaultHooks() {
    AlchemyScene::Hooks hooks;
    hooks.runScript = [](const std::string& name) { util::ScriptRunner::shared()->run(name); };
    hooks.showMessage = [](const std::string&) {};
    hooks.setMessagesVisible = [](bool) {};
    hooks.openEquipment = [](AlchemyScene* scene) {
        if (!scene) return false;
        myui::EquipmentSelectWindow* window = myui::EquipmentSelectWindow::create();
        // A window that has no tab window is reported as not opened and is never added to the
        // scene; onCharaEquip then restores the screen.
        if (!window->getTabWindow()) return false;
        window->setPosition(AlchemyScene::getContentCenterWithoutMessageBox());
        scene->addChild(window, 10);
        return true;
    };
    return hooks;
}

// Built from the defaults on first use, so hooks() works even if setHooks is never called.
AlchemyScene::Hooks& installedHooks() {
    static AlchemyScene::Hooks hooks = defaultHooks();
    return hooks;
}

// Without a user record the level counts as 0, so entries can still be marked.
int playerAlchemyLevel() {
    model::_User::ptr user = model::_User::get();
    return user ? user->alchemy_level : 0;
}

}  // namespace

void AlchemyScene::setHooks(Hooks hooks) {
    // Calling an empty std::function throws, so gaps are filled with defaults and callers can
    // invoke a hook without testing it first. Passing a Hooks with only showMessage set, for
    // example, keeps the default script runner.
    const Hooks fallback = defaultHooks();
    if (!hooks.runScript) hooks.runScript = fallback.runScript;
    if (!hooks.showMessage) hooks.showMessage = fallback.showMessage;
    if (!hooks.setMessagesVisible) hooks.setMessagesVisible = fallback.setMessagesVisible;
    if (!hooks.openEquipment) hooks.openEquipment = fallback.openEquipment;
    installedHooks() = std::move(hooks);
}

const AlchemyScene::Hooks& AlchemyScene::hooks() { return installedHooks(); }

AlchemyScene* AlchemyScene::create() {
    auto* scene = new AlchemyScene();
    scene->autorelease();
    return scene;
}

// Covers a scene that is destroyed without onExit having run; otherwise the event manager could
// still call a dead listener.
AlchemyScene::~AlchemyScene() { event::EventManager::sharedManager()->removeListener(this); }

void AlchemyScene::onEnter() {
    // Reading the document also fills the three button members through onAssignMember, so
    // everything that touches the buttons has to come after this call.
    platform::Node* root = loadKIVO(kLayoutPath, myui::createCustomClassLibrary());
    if (root) {
        root->setContentSize(platform::Size(320, 480));
        // The middle anchor makes the position below place the centre of the 320 by 480 root, not
        // its corner.
        root->setAnchorPoint(platform::Point(0.5f, 0.5f));
        root->setPosition(getContentCenterWithoutMessageBox());
        layoutRoot_ = root;
        addChild(root);
    }
    addAdLayer();
    if (layer::HeaderLayer* header = layer::HeaderLayer::create()) {
        addChild(header, 100);
        setHeader(header);
    }
    if (layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create()) {
        menu->setSelectIndex(layer::IndexAlchemy);
        addChild(menu, 100);
        setGlobalMenu(menu);
    }
    addSubMenu(kSubMenu, myui::createCustomClassLibrary());
    scheduleUpdate();
    hooks().showMessage("alchemy.info");
    event::EventManager* bus = event::EventManager::sharedManager();
    // These registrations must come before the equipment shortcut further down, because
    // onCharaEquip takes the kTabClose listener away again and a later add would undo that.
    for (const char* key : {myui::TapItemBase::kTapEvent, myui::AlchemyWindow::kCloseEvent, kTabSelectBegin,
                            kTabClose, kScriptFinish, kEquipmentClose})
        bus->addListener(key, this);

    // Needs the bound buttons and the global menu set above, since one tutorial step disables
    // them.
    runTutorialOnEnter();
    if (model::GlobalEntity::getBooleanObject(SceneChangeRequest::kOpenEquipmentKey)) {
        // The request is removed before it is acted on, so entering the screen again does not
        // reopen the equipment window.
        model::GlobalEntity::removeObject(SceneChangeRequest::kOpenEquipmentKey);
        onCharaEquip();
    }
    bus->sendEvent(event::Event::make("bgm_start", std::string("alchemy/") + "bgm/common.mp3"));
    BaseScene::onEnter();
    analytics::GA::sendView("alchemy");
}

// Starts at most one script, for the earliest unfinished step. With steps 6, 11 and 15 cleared but
// not 16, it runs equipment_tutorial_two and locks everything except the equipment button;
// onEquipmentClosed later lifts that lock.
void AlchemyScene::runTutorialOnEnter() {
    if (!cleared(kTutorialAlchemyOne)) {
        hooks().runScript("alchemy_tutorial_one");
    } else if (!cleared(kTutorialAlchemyTwo)) {
        hooks().runScript("alchemy_tutorial_two");
    } else if (cleared(kTutorialEquipmentOne) && !cleared(kTutorialEquipmentTwo)) {
        hooks().runScript("equipment_tutorial_two");
        if (allButton_) allButton_->setEnabled(false);
        if (recipeButton_) recipeButton_->setEnabled(false);
        if (getGlobalMenu()) getGlobalMenu()->setEnable(false);
    }
    // Stands outside the chain because it applies alongside either alchemy tutorial: the equipment
    // button stays disabled until step 15 is cleared.
    if (equipmentButton_ && !cleared(kTutorialEquipmentOne)) equipmentButton_->setEnabled(false);
}

void AlchemyScene::cleanupEvent() { event::EventManager::sharedManager()->removeListener(this); }

void AlchemyScene::onExit() {
    // Listening stops first, so events sent while the windows are being torn down cannot reach
    // handlers that work on half-released members.
    cleanupEvent();
    unscheduleUpdate();
    BaseScene::onExit();
    // BaseScene::onExit has already removed the children; dropping these references lets go of the
    // scene's own hold on them.
    pendingCompounds_.clear();
    compoundList_ = nullptr;
    recipeList_ = nullptr;
    alchemyWindow_ = nullptr;
    layoutRoot_ = nullptr;
    allButton_ = nullptr;
    recipeButton_ = nullptr;
    equipmentButton_ = nullptr;
}

void AlchemyScene::onAlchemy() {
    myui::playSelectSound();
    postScriptHook();
    showAlchemy(0);
    analytics::GA::sendView("alchemy_list");
}

// Opens the compound list for recipeItemId, which is 0 from the main button and the tapped
// recipe's item id from the recipe list. Compounds are only sorted into buckets here; the first
// tab is built at once and the others when onEvent reports their selection.
void AlchemyScene::showAlchemy(int recipeItemId) {
    if (layoutRoot_) layoutRoot_->setVisible(false);
    pendingCompounds_.clear();
    mode_ = kModeCompoundList;

    for (const model::_Compound::ptr& compound : model::_Recipe::findCanCompounds(recipeItemId)) {
        const model::_Item::ptr result = compound->getResultItem();
        if (!result) continue;
        const int category = result->getItemCategoryId();
        // Tabs are numbered 1 to kCategories, so a result outside that range has no tab and is
        // left out.
        if (category >= 1 && category <= kCategories) pendingCompounds_[category].push_back(compound);
    }
    // Opens on the lowest category that has something to show. If only categories 3 and 5 hold
    // compounds, first becomes 3; if none do, it stays 1.
    int first = 1;
    for (int category = 1; category <= kCategories; ++category) {
        if (!pendingCompounds_[category].empty()) {
            first = category;
            break;
        }
    }

    // A previous list would remain a child of the scene if only the pointer were replaced.
    if (compoundList_) compoundList_->removeFromParent();
    compoundList_ = myui::TabWindow::create(kListPath);
    if (!compoundList_) {
        PLATFORM_LOG_ERROR("AlchemyScene: the compound list cannot be built");
        return;
    }
    compoundList_->setPosition(getContentCenterWithoutMessageBox());
    // Filled by hand before the list is shown. Should a selection event for this tab follow, it
    // finds the bucket gone and adds nothing.
    setupTabItem(first);
    for (int category = 1; category <= kCategories; ++category) {
        compoundList_->setTabName(category, model::_SystemText::get(("item.category." + std::to_string(category)).c_str()));
    }
    compoundList_->setSelectedIndex(first);
    compoundList_->show(first);
    addChild(compoundList_.get(), 10);
    hooks().showMessage("alchemy.select");

    if (cleared(kTutorialAlchemyOne) && !cleared(kTutorialAlchemyTwo)) {
        // Remembered until the alchemy window closes, when closeAlchemyWindow signals the script
        // once and resets the flag.
        tutorialFlag_ = true;
        hooks().runScript("alchemy_tutorial_two_2");
    }
    if (!cleared(kTutorialAlchemyOne)) hooks().runScript("alchemy_tutorial_one_2");
}

// Sets each mark in both directions, not just when it applies, so the same entry can be marked
// again after counts change without keeping an old state.
void AlchemyScene::setAlchemyPanelItem(myui::TapItem* item, const model::_Compound& compound, int playerLevel,
                                       const std::map<int, int>& counts,
                                       const std::map<int, model::_UserCompound::ptr>& made) {
    if (!item) return;
    const model::_Compound::ListMark mark = compound.getListMark(playerLevel, counts, made);
    item->setEnable(mark.enabled);
    item->setAnyText(mark.remark);
    item->setVisibleAnyText(!mark.remark.empty());
    item->setVisibleNewIcon(mark.showNew);
    item->setShadowSprite(mark.shadow);
}

// Works once per category: the bucket is consumed, so selecting the tab again returns early and
// cannot duplicate entries.
void AlchemyScene::setupTabItem(int category) {
    auto pending = pendingCompounds_.find(category);
    if (!compoundList_ || pending == pendingCompounds_.end()) return;
    // The list is moved out first because erasing the bucket invalidates the iterator and destroys
    // what it points to.
    const model::_Compound::list compounds = std::move(pending->second);
    pendingCompounds_.erase(pending);

    // Level, counts and made records are fetched once and shared by all entries instead of being
    // queried for each compound.
    const int level = playerAlchemyLevel();
    const std::map<int, int> counts = model::_UserItem::getItemCounts();
    const std::map<int, model::_UserCompound::ptr> made = model::_UserCompound::getAllMap();
    for (const model::_Compound::ptr& compound : compounds) {
        const model::_Item::ptr result = compound->getResultItem();
        if (!result || result->getItemCategoryId() != category) continue;
        myui::TapItem* item = myui::TapItem::create();
        // The first id is the compound's and the second its result item's. updateAlchemyPanel and
        // onAlchemySelectItem depend on getId() giving back the compound.
        item->setupLazy(kCompoundEntryPath, compound->id, result->id, result->name, 0);
        item->setVisibleNumText(false);
        item->setVisibleQualityText(false);
        item->setVisiblePriceText(false);
        setAlchemyPanelItem(item, *compound, level, counts, made);
        compoundList_->addItem(category, item);
    }
}

// Covers only entries that already exist. Tabs not opened yet need nothing, as setupTabItem reads
// fresh counts when it builds them.
void AlchemyScene::updateAlchemyPanel() {
    if (!compoundList_) return;
    const int level = playerAlchemyLevel();
    const std::map<int, int> counts = model::_UserItem::getItemCounts();
    const std::map<int, model::_UserCompound::ptr> made = model::_UserCompound::getAllMap();
    for (const auto& [tab, items] : compoundList_->getItems()) {
        for (const auto& entry : items) {
            auto* item = platform::dyncast<myui::TapItem>(entry.get());
            if (!item) continue;
            if (model::_Compound::ptr compound = model::_Compound::findOne(item->getId()))
                setAlchemyPanelItem(item, *compound, level, counts, made);
        }
    }
}

// The same tap event comes from both lists, so the mode decides: a compound opens its window, a
// recipe leads to the compounds for it. In other modes the tap is ignored.
void AlchemyScene::onAlchemySelectItem(myui::TapItem* item) {
    if (!item) return;
    if (mode_ == kModeCompoundList) {
        openAlchemyWindow(item->getId());
    } else if (mode_ == kModeRecipeList) {
        // The recipe list is hidden, not dropped; onListClosed removes it when the compound list
        // closes.
        if (recipeList_) recipeList_->setVisible(false);
        showAlchemy(item->getItemId());
    }
}

void AlchemyScene::openAlchemyWindow(int compoundId) {
    myui::AlchemyWindow* window = myui::AlchemyWindow::create(compoundId);
    // A compound above the player's level closes its window at once; the list stays.
    if (!window || window->isClosed()) return;
    mode_ = kModeAlchemyWindow;
    // The list is paused and hidden, not removed, so its built tabs are still there when
    // closeAlchemyWindow brings it back.
    if (compoundList_) {
        compoundList_->pauseSchedulerAndActions();
        compoundList_->setVisible(false);
    }
    alchemyWindow_ = window;
    window->setPosition(getContentCenterWithoutMessageBox());
    addChild(window, myui::AlchemyWindow::kZOrder);
    if (!(cleared(kTutorialAlchemyOne) && cleared(kTutorialAlchemyTwo))) postScriptHook();
}

void AlchemyScene::closeAlchemyWindow(myui::AlchemyWindow* window) {
    // Only the window on screen counts. One that closed itself during creation was never stored in
    // alchemyWindow_, so its close event stops here.
    if (!window || window != alchemyWindow_.get()) return;
    // Holds the window through this method, since removing it from the parent and clearing the
    // member could otherwise release it midway.
    platform::RefPtr<myui::AlchemyWindow> keep(window);
    // Making something can change item counts and made records, so the entries are marked again
    // before the list reappears.
    updateAlchemyPanel();
    window->removeFromParent();
    alchemyWindow_ = nullptr;
    if (compoundList_) {
        compoundList_->setVisible(true);
        compoundList_->resumeSchedulerAndActions();
    }
    // Until this is reset, onEvent swallows entry taps as belonging to the alchemy window.
    mode_ = kModeCompoundList;
    hooks().showMessage("alchemy.select");
    if (tutorialFlag_) {
        postScriptHook(7);
        tutorialFlag_ = false;
    }
}

// Closing either list leads back to the main layout. If the compound list was reached through a
// recipe, the hidden recipe list is taken off the scene too, so both references end up empty.
// Close events from other tab windows are ignored.
void AlchemyScene::onListClosed(myui::TabWindow* window) {
    if (!window || (window != compoundList_.get() && window != recipeList_.get())) return;
    compoundList_ = nullptr;
    pendingCompounds_.clear();
    if (recipeList_) {
        if (recipeList_.get() != window) recipeList_->removeFromParent();
        recipeList_ = nullptr;
    }
    if (layoutRoot_) layoutRoot_->setVisible(true);
    mode_ = kModeNone;
}

void AlchemyScene::onRecipe() {
    mode_ = kModeRecipeList;
    myui::playSelectSound();
    // An existing list is shown again as it is, without asking for the held recipes anew.
    if (recipeList_) {
        recipeList_->setVisible(true);
        return;
    }
    recipeList_ = myui::TabWindow::create(kRecipeListPath);
    if (!recipeList_) {
        PLATFORM_LOG_ERROR("AlchemyScene: the recipe list cannot be built");
        mode_ = kModeNone;
        return;
    }
    for (const model::_Item::ptr& recipe : model::_Item::findByOrder("id", "type = '%s'", "recipe")) {
        // Recipes the player does not hold still get an entry, but with a dashed name, disabled
        // and shadowed.
        const bool held = model::_UserItem::count("item_id = %d", recipe->id) > 0;
        myui::TapItem* item = myui::TapItem::create();
        item->setupLazy(kRecipeEntryPath, recipe->id, recipe->id, held ? recipe->name : "------", 0);
        item->setVisibleNumText(false);
        item->setVisibleQualityText(false);
        item->setVisiblePriceText(false);
        if (!held) {
            item->setEnable(false);
            item->setShadowSprite(true);
        }
        recipeList_->addItem(1, item);
    }
    recipeList_->setVisibleFinish(false);
    recipeList_->setVisibleBackButton(false);
    recipeList_->setSingleType(false);
    recipeList_->setTabName(1, model::_SystemText::get("alchemy.window.recipe.title"));
    recipeList_->setBackLabel(model::_SystemText::get("common.button.back"));
    recipeList_->setPosition(getContentCenterWithoutMessageBox());
    recipeList_->show(1);
    addChild(recipeList_.get(), 10);
    if (layoutRoot_) layoutRoot_->setVisible(false);
    analytics::GA::sendView("alchemy_recipe_list");
}

// Hands the screen to the equipment window. Whatever is switched off here is restored by
// onEquipmentClosed, which runs on the window's close event or directly when no window opened.
void AlchemyScene::onCharaEquip() {
    mode_ = kModeEquipment;
    myui::playSelectSound();
    // While the equipment window is up, tab windows closing must not reach onListClosed;
    // onEquipmentClosed registers the key again.
    event::EventManager::sharedManager()->removeListener(kTabClose, this);
    const bool opened = hooks().openEquipment(this);
    hooks().setMessagesVisible(false);
    if (cleared(kTutorialEquipmentOne) && !cleared(kTutorialEquipmentTwo)) postScriptHook(2);
    analytics::GA::sendView("alchemy_equipment");
    // Without an equipment window nothing would ever give the screen back.
    if (!opened) onEquipmentClosed();
}

void AlchemyScene::onEquipmentClosed() {
    hooks().setMessagesVisible(true);
    // Also undoes the lock that runTutorialOnEnter sets for equipment_tutorial_two.
    if (allButton_) allButton_->setEnabled(true);
    if (recipeButton_) recipeButton_->setEnabled(true);
    if (getGlobalMenu()) getGlobalMenu()->setEnable(true);
    event::EventManager::sharedManager()->addListener(kTabClose, this);
    mode_ = kModeNone;
}

// Step 6 is cleared only when its second script ends, not when it starts, so leaving halfway makes
// the tutorial begin again on the next visit. An event without a string name is ignored.
void AlchemyScene::onScriptFinished(event::Event* event) {
    auto* name = platform::dyncast<platform::String>(event->getObject());
    if (name && name->str() == "alchemy_tutorial_one_2" && !cleared(kTutorialAlchemyOne))
        model::_UserTutorial::clear(kTutorialAlchemyOne);
}

// The typed handlers receive null when the event's object is of another class, and each of them
// returns early on null.
void AlchemyScene::onEvent(event::Event* event) {
    if (!event) return;
    platform::Ref* object = event->getObject();
    if (event->isEqualKey(myui::TapItemBase::kTapEvent)) {
        auto* item = platform::dyncast<myui::TapItem>(object);
        // Entries of the alchemy window's own materials are the window's business.
        if (item && alchemyWindow_ && mode_ == kModeAlchemyWindow) return;
        onAlchemySelectItem(item);
    } else if (event->isEqualKey(myui::AlchemyWindow::kCloseEvent)) {
        closeAlchemyWindow(platform::dyncast<myui::AlchemyWindow>(object));
    } else if (event->isEqualKey(kTabSelectBegin)) {
        auto* window = platform::dyncast<myui::TabWindow>(object);
        // Other tab windows send the same key, so the sender is compared with the compound list
        // before its index is used.
        if (window && window == compoundList_.get()) setupTabItem(window->getSelectedIndex());
    } else if (event->isEqualKey(kTabClose)) {
        onListClosed(platform::dyncast<myui::TabWindow>(object));
    } else if (event->isEqualKey(kScriptFinish)) {
        onScriptFinished(event);
    } else if (event->isEqualKey(kEquipmentClose)) {
        onEquipmentClosed();
    }
}

// The result depends on what is open at the moment: list values need compoundList_, and material
// values need alchemyWindow_. Callers must therefore ask again after the screen changes.
std::vector<std::pair<std::string, platform::Ref*>> AlchemyScene::getScriptValues() const {
    std::vector<std::pair<std::string, platform::Ref*>> values;
    values.emplace_back("allButton", allButton_.get());
    if (compoundList_) {
        const myui::TabWindow::ItemMap items = compoundList_->getItems();
        auto first = items.find(1);
        // Entries appear only for tabs already built, so tapItem is left out while tab 1 is
        // unbuilt or empty.
        if (first != items.end() && !first->second.empty()) values.emplace_back("tapItem", first->second.front().get());
        if (myui::TabLabel* tab = compoundList_->getTabNode(2)) values.emplace_back("tab", tab);
        values.emplace_back("window", compoundList_.get());
    }
    if (alchemyWindow_) {
        for (int i = 1; i <= 3; ++i) {
            if (myui::TapItem* entry = alchemyWindow_->getMaterialEntry(i))
                values.emplace_back("m" + std::to_string(i), entry);
        }
        values.emplace_back("okButton", alchemyWindow_->getOkButton());
        values.emplace_back("alchemyWindow", alchemyWindow_.get());
        for (int i = 1; i <= model::_Compound::kMaterialSlots; ++i) {
            if (myui::SameItemSelectWindow* window = alchemyWindow_->getMaterialWindow(i))
                values.emplace_back("selectWindow" + std::to_string(i), window);
        }
    }
    return values;
}

// Writes a Lua global for each value present now; names that getScriptValues leaves out are not
// touched.
void AlchemyScene::bindScriptValue(lua_State* L) {
    for (const auto& [name, object] : getScriptValues()) {
        platform::lua::LuaTypeRegistry::pushObject(L, object);
        platform::lua::LuaEngine::setGlobalRaw(L, name.c_str());
    }
}

bool AlchemyScene::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    // The comma operator makes the result true whatever the binding macro yields, which reports
    // the name as taken.
    if (name == "allButton") return MYUI_BIND_MEMBER(allButton_, node), true;
    if (name == "recipeButton") return MYUI_BIND_MEMBER(recipeButton_, node), true;
    if (name == "equipmentButton") return MYUI_BIND_MEMBER(equipmentButton_, node), true;
    return false;
}

// Each callback captures a plain this pointer, so it is valid only as long as the scene lives. An
// unknown name or another target gives an empty handler.
platform::layout::MenuHandler AlchemyScene::onResolveMenuItemHandler(platform::Ref* target,
                                                                     const std::string& name) {
    if (target != this) return {};
    if (name == "onAlchemy") return [this](platform::Ref*) { onAlchemy(); };
    if (name == "onRecipe") return [this](platform::Ref*) { onRecipe(); };
    if (name == "onCharaEquip") return [this](platform::Ref*) { onCharaEquip(); };
    return {};
}

platform::layout::ControlHandler AlchemyScene::onResolveControlHandler(platform::Ref* target,
                                                                       const std::string& name, std::uint32_t) {
    // Reuses the menu lookup so both kinds of button share one list of names; the wrapper passes
    // the sender on and drops the event bits.
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

}  // namespace scene
