/*
 * Runs the player's shop screen: choosing items for display, stocking them, reading the sales
 * report, calling customers and raising the shop level. Each sub menu button sets mode_ and opens
 * a window or dialog; the answers come back as broadcast events, which onEvent sends to a handler
 * that checks the mode and the sender. Stock, sales and level rules live in MyShopSales, and this
 * class shows their results. Tutorial progress runs alongside, with scripts started by name and
 * told of the player's steps through the script hook event.
 */
#include "Scene/MyShopScene.h"

#include <algorithm>

#include "Util/ScriptRunner.h"
#include "platform/lua/LuaEngine.h"
#include "platform/lua/LuaTypeRegistry.h"
#include "Analytics/GA.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/Badge.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/HeaderLayer.h"
#include "Layer/InfoDialogLayer.h"
#include "Layer/SelectIndexObject.h"
#include "Model/MyShopSales.h"
#include "Model/_Item.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "Model/_UserShopInfo.h"
#include "Model/_UserShopItem.h"
#include "Model/_UserShopItemCategory.h"
#include "Model/_UserTutorial.h"
#include "Mapping/Transaction.h"
#include "Scene/SceneChanger.h"
#include "UI/CustomClassLoaders.h"
#include "UI/ItemSelectPanel.h"
#include "UI/MemberBinding.h"
#include "UI/TabLabel.h"
#include "UI/WidgetEvents.h"
#include "Util/Util.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"

namespace scene {

namespace {

// Steps of the tutorial in the order they are played: 2, 4, 5, 12, 13. runTutorialOnEnter looks
// for the first one that is not cleared.
constexpr int kTutorialShop = 2;
constexpr int kTutorialItemSet = 4;
constexpr int kTutorialAddStock = 5;
constexpr int kTutorialAddStockTwo = 12;
constexpr int kTutorialCall = 13;

constexpr const char* kTabSelect = "TabWindow::onSelectTab()";
constexpr const char* kTabClose = "TabWindow::onClose()";
constexpr const char* kScriptFinish = "ScriptRunner::onFinish()";
/// The texts of an entry with nothing left to stock: dark enough to read on the disabled entry.
const platform::Color3B kExhaustedText{30, 30, 30};

bool cleared(int n) { return model::_UserTutorial::isClear(n); }

/// The first (4 cleared, 5 not) or the second stocking lesson (5 cleared, 12 not) is under way:
/// both hear what happens in the add-stock window, or the first could not end after its stocking.
bool stockLessonOpen() {
    return (cleared(kTutorialItemSet) || cleared(kTutorialAddStock)) && !cleared(kTutorialAddStockTwo);
}

void postScriptHook() {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(MyShopScene::kScriptHookEvent));
}

// The meaning of the value depends on the lesson: 3 reports the piece selection window while
// stocking, but the sales report in the call lesson. A stocking that was given up is -1.
void postScriptHook(int value) {
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(MyShopScene::kScriptHookEvent, platform::Integer::create(value)));
}

void postHeaderUpdate() {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(layer::HeaderLayer::kUpdateKey));
}

MyShopScene::Hooks defaultHooks() {
    MyShopScene::Hooks hooks;
    hooks.runScript = [](const std::string& name) { util::ScriptRunner::shared()->run(name); };
    hooks.showMessage = [](const std::string&) {};
    return hooks;
}

MyShopScene::Hooks& installedHooks() {
    // Built on first use, so the defaults are there however early setHooks or hooks() is called.
    static MyShopScene::Hooks hooks = defaultHooks();
    return hooks;
}

int shopLevel() {
    model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
    // Without a shop record the level counts as 1, so addBackground still has a picture to ask
    // for.
    return shop ? shop->shop_level : 1;
}

/// Windows fit between the global menu and the header; dialogs stand over them.
constexpr int kWindowZOrder = 10;
// Above the item window at 10, from which it is opened, and below the menu and header at 100.
constexpr int kSelectWindowZOrder = 20;
constexpr int kDialogZOrder = 400;

/// Shows the dialog over the shop's windows.
void showOnTop(layer::InfoDialogLayer* dialog) {
    dialog->show();
    // The order can be changed only through the parent, so this has to follow show().
    if (platform::Node* parent = dialog->getParent()) parent->reorderChild(dialog, kDialogZOrder);
}

std::string stockText(int stock) { return model::_SystemText::get("myshop.add.stock.num", stock); }

std::string displayCountText(int count, int limit) {
    return model::_SystemText::get("common.same.item.select.num", count, limit);
}

}  // namespace

// Fills each hook left empty with its default, so callers can use both without a check; calling an
// empty function object would throw.
void MyShopScene::setHooks(Hooks hooks) {
    const Hooks fallback = defaultHooks();
    if (!hooks.runScript) hooks.runScript = fallback.runScript;
    if (!hooks.showMessage) hooks.showMessage = fallback.showMessage;
    installedHooks() = std::move(hooks);
}

const MyShopScene::Hooks& MyShopScene::hooks() { return installedHooks(); }

MyShopScene* MyShopScene::create() {
    auto* scene = new MyShopScene();
    scene->autorelease();
    return scene;
}

// Repeats the removal of onExit for a scene that is destroyed without having left the stage, so
// the event manager is not left with a listener that is gone.
MyShopScene::~MyShopScene() { event::EventManager::sharedManager()->removeListener(this); }

void MyShopScene::updateSellItem(std::int64_t time, std::int64_t shift) { model::MyShopSales::updateSellItem(time, shift); }

void MyShopScene::checkEnoughStock() { model::MyShopSales::checkEnoughStock(); }

void MyShopScene::collectPrevSales() {
    // The header is refreshed only when the model reports that something was collected.
    if (model::MyShopSales::collectPrevSales()) postHeaderUpdate();
}

bool MyShopScene::processShopLevelup() { return model::MyShopSales::processShopLevelup(); }

void MyShopScene::addBackground() {
    char path[96];
    // Level 3, for example, gives "kivoResources/alchemy/base/myshop3.png".
    std::snprintf(path, sizeof path, "kivoResources/%s%s%d.png", "alchemy/", "base/myshop", shopLevel());
    platform::Sprite* sprite = platform::Sprite::create(path);
    if (!sprite) {
        PLATFORM_LOG_ERROR("MyShopScene: no shop picture %s", path);
        return;
    }
    sprite->setAnchorPoint(platform::Point(0, 0));
    sprite->setPosition(platform::Director::getInstance().getVisibleOrigin());
    background_ = sprite;
    addChild(sprite);
}

void MyShopScene::onEnter() {
    addBackground();
    addAdLayer();
    if (layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create()) {
        menu->setSelectIndex(layer::IndexMyShop);
        addChild(menu, 100);
        setGlobalMenu(menu);
    }
    addSubMenu(kSubMenu, myui::createCustomClassLibrary());
    if (layer::HeaderLayer* header = layer::HeaderLayer::create()) {
        addChild(header, 100);
        setHeader(header);
    }
    scheduleUpdate();
    hooks().showMessage("myshop");

    // Brings the sales up to the present before updateBadge below reads the shop's state.
    updateSellItem(model::MyShopSales::now(), 0);
    event::EventManager* bus = event::EventManager::sharedManager();
    for (const char* key : {myui::TapItemBase::kTapEvent, layer::InfoDialogLayer::kOkKey,
                            layer::InfoDialogLayer::kCancelKey, myui::ItemSelectWindowBase::kCloseEvent,
                            myui::ShopSellInfoDialog::kCloseEvent, kScriptFinish, kTabSelect, kTabClose})
        bus->addListener(key, this);
    updateBadge();
    bus->sendEvent(event::Event::make("bgm_start", std::string("alchemy/") + "bgm/common.mp3"));

    // Needs the sub menu and the listeners from above: a script is handed the buttons by
    // getScriptValues, and its finish is heard by onScriptFinished.
    runTutorialOnEnter();
    BaseScene::onEnter();
    analytics::GA::sendView("myshop");
}

// Starts at most one script per entry, that of the first open step. With 2 and 4 cleared and 5
// open, "myshop_tutorial_add_stock" runs even if a later step were cleared.
void MyShopScene::runTutorialOnEnter() {
    if (!cleared(kTutorialShop)) {
        hooks().runScript("myshop_tutorial");
    } else if (!cleared(kTutorialItemSet)) {
        hooks().runScript("myshop_tutorial_item_set");
    } else if (!cleared(kTutorialAddStock)) {
        hooks().runScript("myshop_tutorial_add_stock");
    } else if (!cleared(kTutorialAddStockTwo)) {
        hooks().runScript("myshop_tutorial_add_stock_two");
    } else if (!cleared(kTutorialCall)) {
        hooks().runScript("myshop_tutorial_call");
    }
}

void MyShopScene::onExit() {
    event::EventManager::sharedManager()->removeListener(this);
    unscheduleUpdate();
    BaseScene::onExit();
    removeAllChildren();
    // The bars were children; forget them with the rest.
    setGlobalMenu(nullptr);
    setHeader(nullptr);
    setSubMenu(nullptr);
    // The members are emptied too, so that the null checks in the handlers hold after the nodes
    // have been removed.
    tapItems_.clear();
    tabWindow_ = nullptr;
    selectWindow_ = nullptr;
    sellInfo_ = nullptr;
    background_ = nullptr;
    addStockButton_ = nullptr;
    sellInfoButton_ = nullptr;
    levelupButton_ = nullptr;
    setupShop_ = nullptr;
    setupItem_ = nullptr;
    call_ = nullptr;
}

myui::TapItem* MyShopScene::getTapItem(int itemId) const {
    auto it = tapItems_.find(itemId);
    return it != tapItems_.end() ? it->second.get() : nullptr;
}

void MyShopScene::setSubMenuVisible(bool visible) {
    if (platform::Node* menu = getSubMenu()) menu->setVisible(visible);
}

// Builds the window for both item lists without showing it; openWindow does that. With
// `displayedOnly` the list is limited to items on display, as stocking needs, while the display
// list offers every sellable item of the collection. Returns null when the layout cannot be built.
myui::TabWindow* MyShopScene::buildItemWindow(const char* path, bool displayedOnly) {
    // Closed before the new entries are made, because closeWindow empties tapItems_. It also shows
    // the sub menu again, which openWindow then hides.
    if (tabWindow_) closeWindow(tabWindow_.get());
    myui::TabWindow* window = myui::TabWindow::create(path);
    if (!window) {
        PLATFORM_LOG_ERROR("MyShopScene: the item window %s cannot be built", path);
        return nullptr;
    }
    window->setItemSize(platform::Size(150, 45));
    window->setVisibleFinish(false);
    window->setVisibleBackButton(false);
    window->setPosition(getContentCenterWithoutMessageBox());
    tapItems_.clear();

    const std::map<int, int> displayed = model::_UserShopItemCategory::getCurrentSellingItemIds();
    const std::map<int, int> stock = model::_UserShopItem::getItemCounts();
    for (const auto& [itemId, held] : model::_UserItem::getItemCountsOfCollection()) {
        // Items the sales model calls unsellable get no entry in either list.
        if (!model::MyShopSales::isSellable(itemId)) continue;
        const bool onDisplay = displayed.count(itemId) != 0;
        if (displayedOnly && !onDisplay) continue;
        const model::_Item::ptr item = model::_Item::findOne(itemId);
        const int category = item->getItemCategoryId();
        // Tabs are numbered from 1 to kCategories, so an item of another category has no tab to go
        // to.
        if (category < 1 || category > kCategories) continue;
        myui::TapItem* entry = myui::TapItem::create();
        entry->setupLazy(kEntryPath, itemId, itemId, item->name, held);
        entry->setVisibleQualityText(false);
        auto found = stock.find(itemId);
        // An item without a stock count is shown with 0.
        entry->setAnyText(stockText(found != stock.end() ? found->second : 0));
        entry->setPriceText(item->my_shop_price);
        // The new mark doubles as the on-display mark.
        entry->setVisibleNewIcon(onDisplay);
        // Only the stocking list disables an item of which none is held. In the display list it
        // stays tappable, since choosing it there uses up no pieces.
        if (displayedOnly && held == 0) {
            entry->setEnable(false);
            entry->setColorAnyText(kExhaustedText);
            entry->setPriceTextColor(kExhaustedText);
            entry->setNumTextColor(kExhaustedText);
        }
        window->addItem(category, entry);
        // The map is how later taps are matched to this window and how refreshStockEntry finds the
        // entry to redraw.
        tapItems_[itemId] = entry;
    }
    for (int category = 1; category <= kCategories; ++category)
        window->setTabName(category, model::_SystemText::get(("item.category." + std::to_string(category)).c_str()));
    return window;
}

void MyShopScene::openWindow(myui::TabWindow* window) {
    tabWindow_ = window;
    // Opens on the lowest tab number the window reports, rather than on a fixed one.
    const int first = window->getMinTabIndex();
    window->setSelectedIndex(first);
    window->show(first);
    addChild(window, kWindowZOrder);
    setSubMenuVisible(false);
}

void MyShopScene::closeWindow(myui::TabWindow* window) {
    // Close events are broadcast, so one from another window, or a second one from the same
    // window, is ignored here.
    if (!window || window != tabWindow_.get()) return;
    // Detached while tabWindow_ still refers to it; the member is cleared afterwards.
    if (window->getParent()) window->removeFromParent();
    tabWindow_ = nullptr;
    tapItems_.clear();
    setSubMenuVisible(true);
}

void MyShopScene::onSetupItem() {
    // The mode tells the event handlers how to read later taps, tab changes and dialog answers, so
    // it is set before anything opens.
    mode_ = kModeSetItem;
    myui::playSelectSound();
    myui::TabWindow* window = buildItemWindow(kSetItemPath, false);
    if (!window) return;
    window->setAnyText(displayCountText(model::_UserShopItemCategory::count(), model::MyShopSales::displayLimit()));
    openWindow(window);
    // Follows openWindow, so that the script can be given the window and its parts.
    if (cleared(kTutorialShop) && !cleared(kTutorialItemSet)) hooks().runScript("myshop_tutorial_item_set_2");
    analytics::GA::sendView("myshop_setitem");
}

void MyShopScene::changeShopItemCategory(myui::TapItem* tapItem) {
    if (!tapItem) return;
    const model::MyShopSales::DisplayChange change = model::MyShopSales::changeShopItemCategory(tapItem->getItemId());
    // Without a change the mark stays as it was, but the count and limit below are written in
    // either case.
    if (change.changed) tapItem->setVisibleNewIcon(change.onDisplay);
    if (tabWindow_) tabWindow_->setAnyText(displayCountText(change.count, change.limit));
}

void MyShopScene::onAddStock() {
    mode_ = kModeAddStock;
    myui::playSelectSound();
    // Sent before the window is built, to let a waiting script go on; the calls after openWindow
    // belong to the open window.
    if (!cleared(kTutorialAddStock)) postScriptHook();
    myui::TabWindow* window = buildItemWindow(kAddStockPath, true);
    if (!window) return;
    openWindow(window);
    // The first lesson starts its script here, now that the window exists. The second has its
    // script started by runTutorialOnEnter and is only told, with 1, that the window is open.
    if (cleared(kTutorialItemSet) && !cleared(kTutorialAddStock)) {
        hooks().runScript("myshop_tutorial_add_stock_one");
    } else if (cleared(kTutorialAddStock) && !cleared(kTutorialAddStockTwo)) {
        postScriptHook(1);
    }
    analytics::GA::sendView("myshop_addstock");
}

void MyShopScene::openSelectWindow(myui::TapItem* item) {
    removeSelectWindow();
    // Counted afresh from the player's items, not taken from the entry's text. With none held, no
    // window opens.
    const int held = model::_UserItem::count("item_id = %d", item->getItemId());
    if (held <= 0) return;
    myui::SameItemSelectWindow* window = myui::SameItemSelectWindow::create(item->getItemId(), held);
    window->setup();
    window->setPosition(getContentCenterWithoutMessageBox());
    // Remembered so that onSelectClosed and onDialogOk can tell this window from an outdated one.
    selectWindow_ = window;
    addChild(window, kSelectWindowZOrder, kSelectWindowTag);
    if (stockLessonOpen()) {
        postScriptHook(3);
        window->setPriorityForChildren();
    }
}

void MyShopScene::removeSelectWindow() {
    if (!selectWindow_) return;
    if (selectWindow_->getParent()) selectWindow_->removeFromParent();
    selectWindow_ = nullptr;
}

// Turns the end of a selection into a question. The window is kept while the dialog is open,
// because onDialogOk reads the chosen pieces from it; both answers remove it afterwards.
void MyShopScene::onSelectClosed(myui::SameItemSelectWindow* window) {
    if (!window || window != selectWindow_.get()) return;
    // Cancelling counts as 0 units and so ends the same way as closing with nothing chosen.
    const int units = window->getCanceled() ? 0 : static_cast<int>(window->getSelectPanels().size());
    if (units == 0) {
        removeSelectWindow();
        if (stockLessonOpen()) postScriptHook(-1);
        return;
    }
    const model::_Item::ptr item = model::_Item::findOne(window->getItemId());
    if (!item) return;
    layer::InfoDialogLayer* dialog = layer::InfoDialogLayer::create();
    if (!dialog) return;
    // The type and the attached window are what onDialogOk checks before it stocks anything.
    dialog->setType(kStockConfirm);
    dialog->setObject(window);
    dialog->setTitle(model::_SystemText::get("myshop.sell.item.confirm.title"));
    // Both factors are widened before the multiplication, so the product is not held to the range
    // of int. Three units at a price of 200 give 600.
    const std::string money =
        util::Util::formatMoney(static_cast<long long>(units) * static_cast<long long>(item->my_shop_price));
    dialog->setBody(
        model::_SystemText::get("myshop.sell.item.confirm.body", item->name.c_str(), units, money.c_str()));
    showOnTop(dialog);
}

// Redraws one entry in place after a stocking, so the window keeps its tab and its other entries.
// Nothing happens if the item has no entry in the open window.
void MyShopScene::refreshStockEntry(int itemId) {
    myui::TapItem* entry = getTapItem(itemId);
    if (!entry) return;
    const int held = model::_UserItem::count("item_id = %d", itemId);
    // Same look and lock as in buildItemWindow: the last piece went onto the shelf, so there is
    // nothing more to stock.
    if (held == 0) {
        entry->setEnable(false);
        entry->setColorAnyText(kExhaustedText);
        entry->setPriceTextColor(kExhaustedText);
        entry->setNumTextColor(kExhaustedText);
    }
    entry->updateNum(held);
    entry->setAnyText(stockText(model::_UserShopItem::count("item_id = %d", itemId)));
}

void MyShopScene::setupSellItem(int itemId, const std::vector<std::int64_t>& userItemIds) {
    // The model takes the pieces first, since refreshStockEntry counts what is held and stocked
    // afterwards.
    model::MyShopSales::setupSellItem(itemId, userItemIds);
    refreshStockEntry(itemId);
}

void MyShopScene::onSellInfo() {
    mode_ = kModeSellInfo;
    myui::playSelectSound();
    postScriptHook();
    openSellInfo();
}

void MyShopScene::openSellInfo() {
    // Whichever way the report opens, closing it pays out.
    mode_ = kModeSellInfo;
    // Sales are updated and sold items processed before currentFigures is read, so the report
    // includes them.
    updateSellItem(model::MyShopSales::now(), 0);
    if (model::_UserShopItem::haveSoldItems()) model::MyShopSales::processItemSelling();
    // A report that is still open goes through its normal closing, including the collection of its
    // sales, before a new one replaces it.
    if (sellInfo_) closeSellInfo(sellInfo_.get());
    myui::ShopSellInfoDialog* report = myui::ShopSellInfoDialog::create();
    report->setup(myui::ShopSellInfoDialog::currentFigures());
    report->setPosition(getContentCenterWithoutMessageBox());
    sellInfo_ = report;
    addChild(report, kReportZOrder);
    // The call lesson hears 3 only for a report that follows a successful call, not for one opened
    // from its button.
    if (calledCustomers_ && cleared(kTutorialAddStockTwo) && !cleared(kTutorialCall)) postScriptHook(3);
    analytics::GA::sendView("myshop_sellinfo");
}

// Closing is the moment of payment: the sales are collected before the report is removed. A dialog
// other than the open report is ignored, so a repeated close event does not collect twice.
void MyShopScene::closeSellInfo(myui::ShopSellInfoDialog* dialog) {
    if (!dialog || dialog != sellInfo_.get()) return;
    collectPrevSales();
    if (dialog->getParent()) dialog->removeFromParent();
    sellInfo_ = nullptr;
    // With 12 cleared and 13 open, closing the report ends the call lesson: the script gets 4 and
    // the step is stored.
    if (cleared(kTutorialAddStockTwo) && !cleared(kTutorialCall)) {
        postScriptHook(4);
        marrowdin::Transaction transaction(model::_UserTutorial::getConnection());
        model::_UserTutorial::clear(kTutorialCall);
        transaction.commit();
    }
    // Reset here so that a report opened later from the button does not count as the result of a
    // call.
    calledCustomers_ = false;
    checkEnoughStock();
    updateBadge();
}

void MyShopScene::onCall() {
    mode_ = kModeCall;
    myui::playSelectSound();
    postScriptHook();
    // Two conditions give three dialogs: customers can be called and one magic item can be paid,
    // only the item is missing, or there is nothing to call for. The last wins even if the player
    // has no item either.
    const bool something = model::MyShopSales::canCallCustomers();
    model::_User::ptr user = model::_User::get();
    const bool magic = user && user->canPayItem(1);
    layer::InfoDialogLayer* dialog = layer::InfoDialogLayer::create(kCallDialogPath);
    if (!dialog) return;
    dialog->setTitle(model::_SystemText::get("myshop.magic.item.call.title"));
    const std::string name = model::_SystemText::get("common.name.magic_item");
    if (something && magic) {
        dialog->setBody(model::_SystemText::get("myshop.magic.item.call.body", name.c_str()));
        // Of the three types set here, this is the one onDialogOk acts on.
        dialog->setType(kCallOffer);
        dialog->setOKLabel(model::_SystemText::get("myshop.magic.item.call.ok"));
        dialog->setCancelLabel(model::_SystemText::get("myshop.magic.item.call.cancel"));
    } else if (something) {
        dialog->setBody(model::_SystemText::get("myshop.magic.item.call.body.not.enough", name.c_str()));
        dialog->setType(kCallNoMagicItem);
        dialog->setOKLabel(model::_SystemText::get("myshop.magic.item.call.body.not.enough.ok"));
        dialog->setCancelLabel(model::_SystemText::get("myshop.magic.item.call.cancel"));
    } else {
        dialog->setBody(model::_SystemText::get("myshop.magic.item.call.body.not.found"));
        dialog->setType(kCallNothing);
        // Nothing is left to decide in this case, so the dialog keeps one button. OK moves to x 0
        // and keeps its height.
        if (platform::ControlButton* cancel = dialog->getCancelButton()) cancel->setVisible(false);
        dialog->setOKLabel(model::_SystemText::get("myshop.magic.item.call.body.not.found.ok"));
        if (platform::ControlButton* ok = dialog->getOkButton()) ok->setPosition(platform::Point(0, ok->getPositionY()));
    }
    showOnTop(dialog);
    if (cleared(kTutorialAddStockTwo) && !cleared(kTutorialCall)) postScriptHook(2);
    analytics::GA::sendView("myshop_call");
}

void MyShopScene::onLevelup() {
    mode_ = kModeLevelup;
    myui::playSelectSound();
    postScriptHook();
    const model::MyShopSales::NextLevel next = model::MyShopSales::nextLevel();
    model::_User::ptr user = model::_User::get();
    layer::InfoDialogLayer* dialog = layer::InfoDialogLayer::create();
    if (!dialog) return;
    const std::string cost = util::Util::formatMoney(next.cost);
    dialog->setTitle(model::_SystemText::get("myshop.levelup.title"));
    dialog->setOKLabel(model::_SystemText::get("myshop.levelup.ok"));
    dialog->setCancelLabel(model::_SystemText::get("myshop.levelup.cancel"));
    // Having exactly the cost is enough: at a cost of 1000, 1000 passes and 999 fails. A missing
    // user record is treated like too little money.
    if (!user || user->money < next.cost) {
        dialog->setBody(model::_SystemText::get("myshop.levelup.body.fail", cost.c_str()));
        if (platform::ControlButton* ok = dialog->getOkButton()) {
            // The shared dialog has no disabled title colour; white would not read on the grey.
            ok->setTitleColorForState(kExhaustedText, platform::ControlState::Disabled);
            // The dialog still opens to show the cost, but the level cannot be confirmed.
            ok->setEnabled(false);
        }
    } else {
        dialog->setBody(model::_SystemText::get("myshop.levelup.body", cost.c_str()));
    }
    dialog->setType(kLevelupConfirm);
    showOnTop(dialog);
    analytics::GA::sendView("myshop_levelup");
}

void MyShopScene::onSelectItem(myui::TapItem* item) {
    // Taps are broadcast by any entry, so only the one recorded for this item in the open window
    // is accepted.
    if (!item || getTapItem(item->getItemId()) != item) return;
    if (mode_ == kModeSetItem) {
        changeShopItemCategory(item);
        // A changed display can change whether the stock suffices, so the check runs before the
        // badges are set.
        checkEnoughStock();
        updateBadge();
        // The display lesson moves on only once at least one item is on display; taking the last
        // one off sends nothing.
        if (!cleared(kTutorialItemSet) && model::_UserShopItemCategory::count() > 0) postScriptHook(4);
    } else if (mode_ == kModeAddStock) {
        openSelectWindow(item);
    }
}

// Acts only when both the mode and the dialog type match, because the OK event is shared by
// dialogs of this kind. An OK for any other pairing changes nothing here.
void MyShopScene::onDialogOk(layer::InfoDialogLayer* dialog) {
    if (!dialog) return;
    if (mode_ == kModeAddStock && dialog->getType() == kStockConfirm) {
        auto* window = platform::dyncast<myui::SameItemSelectWindow>(dialog->getObject());
        // The dialog must still refer to the selection window that is open now; otherwise its
        // pieces are not used.
        if (!window || window != selectWindow_.get()) return;
        std::vector<std::int64_t> ids;
        // Only panels standing for a real piece contribute an id, so the list can be empty even
        // though panels exist.
        for (myui::ItemSelectPanel* panel : window->getSelectPanels())
            if (panel->isRealPiece()) ids.push_back(panel->getPieceId());
        // Read before the stocking, since the check further down has to tell whether step 12 was
        // cleared in between.
        const bool tutorialWasOpen = !cleared(kTutorialAddStockTwo);
        // The first stocking leaves 12 open; its lesson hears the same 4 so that it can end (and
        // step 5 be cleared) only once the shelf really holds stock.
        const bool firstStocking = cleared(kTutorialItemSet) && !cleared(kTutorialAddStock) && !ids.empty();
        if (!ids.empty()) {
            setupSellItem(window->getItemId(), ids);
            checkEnoughStock();
            updateBadge();
        }
        // Removed only now, after its item id and panels have been read.
        removeSelectWindow();
        // Sends 4 in two cases: 5 was cleared and 12 went from open to cleared during this
        // stocking, or 4 was cleared, 5 is open and pieces were chosen.
        if ((cleared(kTutorialAddStock) && tutorialWasOpen && cleared(kTutorialAddStockTwo)) || firstStocking)
            postScriptHook(4);
    } else if (mode_ == kModeCall && dialog->getType() == kCallOffer) {
        // If the call fails, no report opens and the header stays as it is.
        if (!model::MyShopSales::callCustomers()) return;
        // Set before openSellInfo, which reads it to decide on the tutorial hook.
        calledCustomers_ = true;
        openSellInfo();
        postHeaderUpdate();
    } else if (mode_ == kModeLevelup && dialog->getType() == kLevelupConfirm) {
        if (!processShopLevelup()) return;
        postHeaderUpdate();
        // Asks for a change to this same screen, so that it is built anew and addBackground picks
        // the picture of the new level.
        event::EventManager::sharedManager()->sendEvent(event::Event::make(
            SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(layer::IndexMyShop, true)));
    }
}

void MyShopScene::onDialogCancel(layer::InfoDialogLayer* dialog) {
    if (!dialog) return;
    if (mode_ == kModeAddStock && dialog->getType() == kStockConfirm) {
        // Declining the confirmation drops the whole selection, and an open stocking lesson hears
        // -1, as when the window itself is cancelled.
        removeSelectWindow();
        if (stockLessonOpen()) postScriptHook(-1);
    } else if (mode_ == kModeCall) {
        if (cleared(kTutorialAddStockTwo) && !cleared(kTutorialCall)) postScriptHook(5);
    }
}

// Reports a tab change to the lesson under way: 3 for display, no value for the first stocking and
// 2 for the second. Without an open lesson it does nothing.
void MyShopScene::onSelectTab(myui::TabWindow* window) {
    if (!window || window != tabWindow_.get()) return;
    if (mode_ == kModeSetItem) {
        if (!cleared(kTutorialItemSet)) postScriptHook(3);
    } else if (mode_ == kModeAddStock) {
        if (!cleared(kTutorialAddStock)) {
            postScriptHook();
        } else if (!cleared(kTutorialAddStockTwo)) {
            postScriptHook(2);
        }
    }
}

// The finish event carries the script's name, and only two names clear a step: 2 ends with the
// first script and 5 with the first stocking script. Steps 4 and 13 are cleared when their window
// or report closes.
void MyShopScene::onScriptFinished(event::Event* event) {
    auto* name = platform::dyncast<platform::String>(event->getObject());
    if (!name) return;
    if (name->str() == "myshop_tutorial" && !cleared(kTutorialShop)) model::_UserTutorial::clear(kTutorialShop);
    if (name->str() == "myshop_tutorial_add_stock_one" && !cleared(kTutorialAddStock))
        model::_UserTutorial::clear(kTutorialAddStock);
}

// Can be called repeatedly: the badge is found by its tag, so a second "on" adds no second badge
// and an "off" without a badge does nothing.
void MyShopScene::setBadge(platform::ControlButton* button, bool on) {
    if (!button) return;
    platform::Node* existing = button->getChildByTag(kBadgeTag);
    if (!on) {
        if (existing) existing->removeFromParent();
        return;
    }
    if (existing) return;
    layer::Badge* badge = layer::Badge::create();
    if (!badge) return;
    badge->updateNum(1);
    badge->setAnchorPoint(platform::Point(1, 0));
    const platform::Size& size = button->getContentSize();
    // With the anchor at its bottom right corner, the badge ends at the button's right edge and
    // sits on its middle line. A 100 by 40 button puts that corner at (100, 20).
    badge->setPosition(platform::Point(size.width, size.height * 0.5f));
    button->addChild(badge, 1, kBadgeTag);
}

void MyShopScene::updateBadge() {
    model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
    if (!shop) return;
    const bool upgrade = shop->canUpgradeShopLevel();
    // Read before setBadge changes it, because the enabling below depends on whether the badge is
    // new.
    const bool hadBadge = levelupButton_ && levelupButton_->getChildByTag(kBadgeTag);
    setBadge(levelupButton_.get(), upgrade);
    if (levelupButton_) {
        if (!upgrade) {
            // The level button is locked whenever no upgrade is possible. It is unlocked only when
            // the badge newly appears; if the badge was there already, the button keeps its
            // current state.
            levelupButton_->setEnabled(false);
        } else if (!hadBadge) {
            levelupButton_->setEnabled(true);
        }
    }
    setBadge(addStockButton_.get(), shop->notEnoughStock());
    setBadge(sellInfoButton_.get(), shop->nonCheckSelling(model::MyShopSales::now()));
}

// Sends each event to its handler with the sender cast to the expected type. The handlers return
// on null, so a sender of another type has no effect.
void MyShopScene::onEvent(event::Event* event) {
    if (!event) return;
    platform::Ref* object = event->getObject();
    if (event->isEqualKey(myui::TapItemBase::kTapEvent)) {
        onSelectItem(platform::dyncast<myui::TapItem>(object));
    } else if (event->isEqualKey(layer::InfoDialogLayer::kOkKey)) {
        onDialogOk(platform::dyncast<layer::InfoDialogLayer>(object));
    } else if (event->isEqualKey(layer::InfoDialogLayer::kCancelKey)) {
        onDialogCancel(platform::dyncast<layer::InfoDialogLayer>(object));
    } else if (event->isEqualKey(myui::ItemSelectWindowBase::kCloseEvent)) {
        onSelectClosed(platform::dyncast<myui::SameItemSelectWindow>(object));
    } else if (event->isEqualKey(myui::ShopSellInfoDialog::kCloseEvent)) {
        // openSellInfo sets this mode itself, so a report opened after a call passes the check
        // too.
        if (mode_ == kModeSellInfo) closeSellInfo(platform::dyncast<myui::ShopSellInfoDialog>(object));
    } else if (event->isEqualKey(kScriptFinish)) {
        onScriptFinished(event);
    } else if (event->isEqualKey(kTabSelect)) {
        onSelectTab(platform::dyncast<myui::TabWindow>(object));
    } else if (event->isEqualKey(kTabClose)) {
        auto* window = platform::dyncast<myui::TabWindow>(object);
        // Compared before closeWindow clears tabWindow_. Closing the display window while step 4
        // is open completes that step and starts the stocking lesson's script.
        if (mode_ == kModeSetItem && window == tabWindow_.get() && !cleared(kTutorialItemSet)) {
            model::_UserTutorial::clear(kTutorialItemSet);
            hooks().runScript("myshop_tutorial_add_stock");
        }
        closeWindow(window);
    }
}

// Publishes the values as Lua globals under their script names. The window's parts are included
// only if a window is open at the time of the call.
void MyShopScene::bindScriptValue(lua_State* L) {
    for (const auto& [name, object] : getScriptValues()) {
        platform::lua::LuaTypeRegistry::pushObject(L, object);
        platform::lua::LuaEngine::setGlobalRaw(L, name.c_str());
    }
}

std::vector<std::pair<std::string, platform::Ref*>> MyShopScene::getScriptValues() const {
    std::vector<std::pair<std::string, platform::Ref*>> values;
    values.emplace_back("addStockButton", addStockButton_.get());
    values.emplace_back("sellInfoButton", sellInfoButton_.get());
    values.emplace_back("levelupButton", levelupButton_.get());
    // Script names differ from the layout names in places: "setupShop", "setupItem" and "call"
    // gain the ending "Button" here.
    values.emplace_back("setupShopButton", setupShop_.get());
    values.emplace_back("setupItemButton", setupItem_.get());
    values.emplace_back("callButton", call_.get());
    // These values exist only while an item window is open, and "tab" only if that window has a
    // tab 2.
    if (tabWindow_) {
        if (myui::TabLabel* tab = tabWindow_->getTabNode(2)) values.emplace_back("tab", tab);
        values.emplace_back("cancelButton", tabWindow_->getCancelButton());
        values.emplace_back("window", tabWindow_.get());
    }
    return values;
}

// Takes the sub menu's buttons by their layout names. False leaves a name, or another target's
// node, unclaimed.
bool MyShopScene::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "addStockButton") return MYUI_BIND_MEMBER(addStockButton_, node), true;
    if (name == "sellInfoButton") return MYUI_BIND_MEMBER(sellInfoButton_, node), true;
    if (name == "levelupButton") return MYUI_BIND_MEMBER(levelupButton_, node), true;
    if (name == "setupShop") return MYUI_BIND_MEMBER(setupShop_, node), true;
    if (name == "setupItem") return MYUI_BIND_MEMBER(setupItem_, node), true;
    if (name == "call") return MYUI_BIND_MEMBER(call_, node), true;
    return false;
}

// The names match the handlers registered for the sub menu in registerMyShopLayoutExpectations.
platform::layout::MenuHandler MyShopScene::onResolveMenuItemHandler(platform::Ref* target, const std::string& name) {
    if (target != this) return {};
    if (name == "onSetupItem") return [this](platform::Ref*) { onSetupItem(); };
    if (name == "onCall") return [this](platform::Ref*) { onCall(); };
    if (name == "onSellInfo") return [this](platform::Ref*) { onSellInfo(); };
    if (name == "onAddStock") return [this](platform::Ref*) { onAddStock(); };
    if (name == "onLevelup") return [this](platform::Ref*) { onLevelup(); };
    return {};
}

platform::layout::ControlHandler MyShopScene::onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                                      std::uint32_t) {
    // Control buttons reuse the menu callbacks, so a new name is added in one place. The event
    // mask is dropped, and an unknown name must stay an empty handler instead of being wrapped.
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

}  // namespace scene
