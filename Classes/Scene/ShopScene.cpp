/*
 * Runs a city shop's buying screen. onEnter builds the screen and its list; from then on events
 * carry a purchase through its stages: a tapped entry opens the number pad, the pad's finish opens
 * the confirmation, and its OK makes the purchase. selectItem_ and selectNum_ carry the choice
 * between stages, while window_, numPad_ and confirm_ say whose events count: those from any other
 * window, pad or dialog are ignored. Each change to the player's records is made in a transaction,
 * and a purchase updates the entries only after its commit.
 */
#include "Scene/ShopScene.h"

#include <cstdio>
#include <limits>

#include "Analytics/GA.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/HeaderLayer.h"
#include "Layer/InfoDialogLayer.h"
#include "Layer/SelectIndex.h"
#include "Layer/SelectIndexObject.h"
#include "Manager/MessageBoxManager.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/_CityShop.h"
#include "Model/_CityShopItem.h"
#include "Model/_Item.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "Model/_UserCityShopItem.h"
#include "Model/_UserItem.h"
#include "Model/_UserTutorial.h"
#include "Scene/SceneChanger.h"
#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "UI/NumPad.h"
#include "UI/TabLabel.h"
#include "Util/ScriptRunner.h"
#include "Util/Util.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/lua/LuaEngine.h"
#include "platform/lua/LuaTypeRegistry.h"

namespace scene {

namespace {

constexpr const char* kTabSelect = "TabWindow::onSelectTab()";
constexpr const char* kTabClose = "TabWindow::onClose()";
constexpr const char* kPurchaseSound = "se/money-drop2.mp3";
constexpr int kWindowZOrder = 10;

bool tutorialOpen() { return !model::_UserTutorial::isClear(ShopScene::kTutorialCityShop); }

// Builds the text key for a category, so 3 gives "item.category.3".
std::string categoryKey(int category) { return "item.category." + std::to_string(category); }

}  // namespace

ShopScene* ShopScene::create() {
    auto* scene = new ShopScene();
    // Settled once at creation, since the picture, the message keys and the stock queries are all
    // built from this id.
    scene->cityShopId_ = resolveCityShopId(model::GlobalEntity::getIntegerObject("cityShopId"),
                                           model::GlobalEntity::getIntegerObject("cityId"));
    scene->autorelease();
    return scene;
}

ShopScene::~ShopScene() { event::EventManager::sharedManager()->removeListener(this); }

int ShopScene::resolveCityShopId(int stored, int cityId) {
    // A stored id counts only if it is positive and names a shop. After that come the first shop
    // of the city by id, the first shop of all, and finally 0 when there are no shops.
    if (stored > 0 && model::_CityShop::findOne(stored)) return stored;
    // Nothing chose a shop (a start straight into this screen): the city's first shop stands in.
    model::_CityShop::list shops = model::_CityShop::findByOrder("id", "city_id = %d", cityId);
    if (shops.empty()) shops = model::_CityShop::findByOrder("id", "0 < id");
    return shops.empty() ? 0 : shops.front()->id;
}

int ShopScene::maxBuyable(int stock, int money, int price) {
    // The smaller of stock and what the money covers. With money 100 and price 30 the player can
    // afford 100 / 30 = 3, so a stock of 5 gives 3 and a stock of 2 gives 2. A price of 0 or less
    // leaves only the stock as limit.
    if (stock < 0) return 0;
    if (price <= 0) return stock;
    const int affordable = money > 0 ? money / price : 0;
    return affordable < stock ? affordable : stock;
}

std::string ShopScene::getMessageKey(const std::string& name) const {
    // Messages are worded per shop: "shop_buy_ok" in shop 3 becomes "shop_buy_ok.3".
    return name + "." + std::to_string(cityShopId_);
}

void ShopScene::onEnter() {
    addLayoutRoot(kLayoutPath, myui::createCustomClassLibrary());
    char path[96];
    // Shop 2 loads "shop2.png". Even the longest 32-bit int gives a path of 46 characters, well
    // within the buffer.
    std::snprintf(path, sizeof path, "kivoResources/alchemy/base/shop%d.png", cityShopId_);
    if (baseSprite_) {
        if (platform::Sprite* picture = platform::Sprite::create(path)) {
            // Only the texture and its rectangle are taken over, so the sprite from the layout
            // stays in the tree with its own place. If the picture is missing, the sprite keeps
            // what the layout gave it.
            baseSprite_->setTexture(picture->getTexture());
            baseSprite_->setTextureRect(picture->getTextureRect());
        } else {
            PLATFORM_LOG_ERROR("ShopScene: no shop picture %s", path);
        }
    }
    addAdLayer();
    // The shops count as trade: the menu marks the my-shop button as this screen's (disabled).
    addHeaderAndGlobalMenu(layer::IndexMyShop);
    addSubMenu(kSubMenu, myui::createCustomClassLibrary());
    scheduleUpdate();
    showMessage(getMessageKey("shop"), nullptr, false);
    initEvent();
    BaseScene::onEnter();
    // Comes after addSubMenu because it hides the sub-menu, after initEvent so that events are
    // already heard, and before the tutorial script, which is given the window and a tab through
    // getScriptValues.
    onShowBuyItems();
    if (tutorialOpen()) util::ScriptRunner::shared()->run(kTutorialScript);
    analytics::GA::sendView("shop_" + std::to_string(cityShopId_));
}

void ShopScene::onExit() {
    // Listening ends before the children go, so nothing raised during the teardown is handled by a
    // half-emptied screen.
    event::EventManager::sharedManager()->removeListener(this);
    unscheduleUpdate();
    removeAllChildrenWithCleanup(true);
    setGlobalMenu(nullptr);
    setHeader(nullptr);
    setSubMenu(nullptr);
    BaseScene::onExit();
    window_ = nullptr;
    selectItem_ = nullptr;
    numPad_ = nullptr;
    confirm_ = nullptr;
    baseSprite_ = nullptr;
}

void ShopScene::initEvent() {
    event::EventManager* bus = event::EventManager::sharedManager();
    // Each key here has its branch in onEventBuyItemProcess; a new event needs both.
    for (const char* key : {myui::TapItemBase::kTapEvent, layer::InfoDialogLayer::kOkKey,
                            layer::InfoDialogLayer::kCancelKey, kTabSelect, kTabClose, myui::NumPad::kFinishEvent,
                            myui::NumPad::kCancelEvent, util::ScriptRunner::kFinishEvent})
        bus->addListener(key, this);
}

void ShopScene::onShowBuyItems() {
    if (platform::Node* menu = getSubMenu()) menu->setVisible(false);
    // onEvent ignores everything unless this mode is set, so it is set before the list is built.
    mode_ = kModeBuyList;
    {
        // The stock is brought up to date and committed before the rows are read, so that the list
        // starts from the renewed numbers.
        marrowdin::Transaction restock(model::_UserCityShopItem::getConnection());
        model::_UserCityShopItem::checkAndUpdateItemNums(cityShopId_);
        restock.commit();
    }
    const model::_UserCityShopItem::list rows = model::_UserCityShopItem::find("city_shop_id=%d", cityShopId_);

    // The method can run again through onShowBuy, so an earlier window is taken out before a new
    // one is made.
    if (window_) window_->removeFromParent();
    window_ = myui::TabWindow::create(kListPath);
    if (!window_) {
        PLATFORM_LOG_ERROR("ShopScene: the buy list cannot be built");
        return;
    }
    window_->setSingleType(false);
    window_->setPosition(contentCenterAboveMessages());

    // One slot more than there are categories, because they count from 1; slot 0 stays unused.
    bool newMark[kCategories + 1] = {};
    for (const model::_UserCityShopItem::ptr& row : rows) {
        const model::_Item::ptr item = row->getItem();
        const model::_CityShopItem::ptr shopItem = row->getCityShopItem();
        // A row without its item or shop entry is logged and left out, and the remaining rows are
        // still listed.
        if (!item || !shopItem) {
            PLATFORM_LOG_ERROR("ShopScene: shop item %d names no master row", row->city_shop_item_id);
            continue;
        }
        myui::TapItem* entry = myui::TapItem::create();
        entry->setupLazy(kEntryPath, row->city_shop_item_id, item->id, item->name, row->num);
        entry->setQualityText(shopItem->quality);
        entry->setVisibleNewIcon(row->is_new != 0);
        if (shopItem->quality == 0) entry->setVisibleQualityText(false);
        const char* kind = item->isTypeRecipe()           ? "book.item.label.recipe"
                           : item->isTypeShopDecorate()   ? "book.item.label.shop_decorate"
                           : item->isTypeCompoundItem()   ? "book.item.label.compound_item"
                                                          : nullptr;
        // Recipes, shop decorations and compound items show their kind in place of a quality, even
        // when the quality is not 0.
        if (kind) {
            entry->setVisibleQualityText(false);
            entry->setAnyText2(model::_SystemText::get(kind));
            entry->setVisibleAnyText2(true);
        }
        entry->setPriceText(shopItem->price);
        const int category = item->getItemCategoryId();
        window_->addItem(category, entry);
        // The range test protects the array: a category outside 1 to kCategories is still handed
        // to the window but marks no tab.
        if (row->is_new != 0 && category >= 1 && category <= kCategories) newMark[category] = true;
    }
    // Runs once all entries are in the window, since it walks the window's items to disable those
    // that cannot be bought.
    updateBuyItems();
    for (int category = 1; category <= kCategories; ++category) {
        window_->setTabName(category, model::_SystemText::get(categoryKey(category).c_str()));
        window_->setNewIconForTab(category, newMark[category]);
    }
    window_->setSelectedIndex(1);
    window_->show(1);
    addChild(window_.get(), kWindowZOrder);
    // The first tab is on show at once and so counts as seen. The icons were set from the flags
    // read earlier, and only the stored flags are cleared here, for the next time the list is
    // built.
    updateBuyItemNewFlg(1);
}

void ShopScene::updateBuyItems() {
    if (!window_) return;
    // Without a user record the money counts as 0, which leaves only free items open.
    const model::_User::ptr user = model::_User::get();
    const int money = user ? user->money : 0;
    for (const auto& [tab, entries] : window_->getItems()) {
        for (const platform::RefPtr<myui::TapItemBase>& base : entries) {
            auto* entry = platform::dyncast<myui::TapItem>(base.get());
            if (!entry) continue;
            const model::_CityShopItem::ptr shopItem = model::_CityShopItem::findOne(entry->getId());
            const model::_UserCityShopItem::ptr row = model::_UserCityShopItem::get(entry->getId());
            if (!shopItem || !row) continue;
            // A price of 0 is free: there is always enough money for it.
            const int affordable =
                shopItem->price <= 0 ? std::numeric_limits<int>::max() : (money > 0 ? money / shopItem->price : 0);
            // Entries are only ever switched off here. One that becomes available again, say after
            // a restock, is enabled by rebuilding the list in onShowBuyItems.
            if (row->num < 1 || affordable < 1) {
                entry->setEnable(false);
                // Lack of money is named before lack of stock. With money 50 and price 80, 50 / 80
                // = 0 gives "shop.buy.notenough" even if the stock is 0 too; "shop.buy.soldout"
                // needs enough money for one.
                entry->setAnyText(model::_SystemText::get(affordable >= 1 ? "shop.buy.soldout" : "shop.buy.notenough"));
                entry->setVisibleAnyText(true);
                entry->setVisibleNumText(false);
                entry->setVisibleQualityText(false);
                entry->setPriceTextColor(entry->getColorName());
                entry->setLazyTextColorPrice();
            }
            entry->setColorAnyText2(entry->getColorName());
            entry->setLazyTextColorAnyText2();
        }
    }
}

void ShopScene::updateBuyItemNewFlg(int category) {
    marrowdin::Transaction seen(model::_UserCityShopItem::getConnection());
    for (model::_UserCityShopItem::ptr row : model::_UserCityShopItem::find("city_shop_id=%d", cityShopId_)) {
        const model::_Item::ptr item = row->getItem();
        // Rows already seen are skipped, so choosing a tab again writes nothing for them.
        if (!item || item->getItemCategoryId() != category || row->is_new == 0) continue;
        row->is_new = 0;
        row.save();
    }
    seen.commit();
}

void ShopScene::onSelectItem(myui::TapItem* entry) {
    if (!entry) return;
    const model::_CityShopItem::ptr shopItem = model::_CityShopItem::findOne(entry->getId());
    const model::_User::ptr user = model::_User::get();
    if (!shopItem || !user) return;
    // The limit comes from the number held by the entry, which onBuyItem refreshes after each
    // purchase. The stored stock is compared again before anything is bought.
    const int max = maxBuyable(entry->getNum(), user->money, shopItem->price);
    // Disabled entries cannot be tapped; an entry reached another way still buys nothing.
    if (max < 1) return;
    selectItem_ = entry;
    // Removes a pad left from an earlier choice, so that at most one is open and numPad_ can tell
    // whose events count.
    closeNumPad();
    myui::NumPad* pad = myui::NumPad::create();
    if (!pad) return;
    pad->setNum(1);
    pad->setMinNum(1);
    pad->setMaxNum(max);
    pad->setPosition(contentCenterAboveMessages());
    pad->setTitle(model::_SystemText::get("shop.buy.numpad.title", std::to_string(max).c_str()));
    numPad_ = pad;
    addChild(pad, kNumPadZOrder);
    showTapMessage("shop_buy_num");
}

platform::Point ShopScene::contentCenterAboveMessages() {
    // Leaves out the height of the message box, so the list and the pad do not cover the
    // shopkeeper's messages.
    return getContentCenter(manager::MessageBoxManager::sharedManager()->getSize().height);
}

void ShopScene::closeNumPad() {
    // The pad may already have left the tree, hence the test for a parent before it is removed.
    if (numPad_ && numPad_->getParent()) numPad_->removeFromParent();
    numPad_ = nullptr;
}

void ShopScene::onNumPadFinish(myui::NumPad* pad) {
    if (!pad || pad != numPad_.get()) return;
    numPad_ = nullptr;
    // Only a valid number is kept and taken on to the confirmation; an invalid one ends the
    // purchase just as a cancel does.
    if (pad->isValid()) {
        selectNum_ = pad->getNum();
        onBuyItemConfirm(selectItem_.get(), selectNum_);
    } else {
        onBuyCancel();
    }
}

void ShopScene::onBuyItemConfirm(myui::TapItem* entry, int num) {
    if (!entry) return;
    const model::_CityShopItem::ptr shopItem = model::_CityShopItem::findOne(entry->getId());
    const model::_Item::ptr item = model::_Item::findOne(entry->getItemId());
    if (!shopItem || !item) return;
    layer::InfoDialogLayer* dialog = layer::InfoDialogLayer::create();
    if (!dialog) return;
    dialog->setObject(entry);
    dialog->setTitle(model::_SystemText::get("shop.buy.title"));
    // One factor is widened before multiplying. 99999 pieces at 99999 make 9999800001, which does
    // not fit a 32-bit int.
    const std::string total = util::Util::formatMoney(static_cast<long long>(num) * shopItem->price);
    dialog->setBody(model::_SystemText::get("shop.buy.body", item->name.c_str(), num, total.c_str()));
    confirm_ = dialog;
    dialog->show();
    showTapMessage("shop_buy_confirm");
}

void ShopScene::onBuyItem(myui::TapItem* entry, int num) {
    if (!entry || num < 1) return;
    // Stock row, shop item and user are fetched anew here, not carried over from the moment the
    // pad opened.
    model::_UserCityShopItem::ptr row = model::_UserCityShopItem::findOne("city_shop_item_id=%d", entry->getId());
    const model::_CityShopItem::ptr shopItem = row ? row->getCityShopItem() : model::_CityShopItem::ptr();
    model::_User::ptr user = model::_User::get();
    if (!row || !shopItem || !user) return;
    // The pad's bounds are the rule; checked again here because the money or the stock may have
    // moved since the pad opened (a restock, a reward), and a purchase past them would take what
    // the player does not have.
    const long long total = static_cast<long long>(num) * (shopItem->price > 0 ? shopItem->price : 0);
    // Three pieces at 40 make 120, so the purchase is refused with money 100, and equally with a
    // stock of 2. A negative price was counted as 0 in the total, so buying can never add money.
    if (num > row->num || total > user->money) {
        PLATFORM_LOG_ERROR("ShopScene: refused to buy %d of shop item %d (stock %d, money %d)", num, row->city_shop_item_id,
                           row->num, user->money);
        onBuyCancel();
        return;
    }
    {
        // Items, money and stock belong to one purchase, so they change in a single transaction;
        // split up, a failure between them could take the money without giving the items.
        marrowdin::Transaction buying(model::_UserCityShopItem::getConnection());
        model::_UserItem::addItems(row->item_id, shopItem->quality, num);
        // The narrowing loses nothing, because the check above made sure the total is no greater
        // than the money, itself an int.
        user->money -= static_cast<int>(total);
        user.save();
        row->num -= num;
        row->updated_at = model::_UserCityShopItem::now();
        row.save();
        buying.commit();
    }
    // The entry gets its new number before updateBuyItems runs, and the next tap computes its
    // limit from it.
    entry->updateNum(row->num);
    entry->setVisibleNewIcon(row->is_new != 0);
    updateBuyItems();
    event::EventManager* bus = event::EventManager::sharedManager();
    bus->sendEvent(event::Event::make("se_start", std::string("kivoResources/") + "alchemy/" + kPurchaseSound));
    bus->sendEvent(event::Event::make(layer::HeaderLayer::kUpdateKey));
    showTapMessage("shop_buy_ok");
    
}

void ShopScene::onBuyCancel() { showTapMessage("shop_buy_cancel"); }

void ShopScene::showTapMessage(const std::string& name) {
    manager::MessageBoxManager::sharedManager()->showTap(getMessageKey(name), nullptr);
}

void ShopScene::onEvent(event::Event* event) {
    if (!event || mode_ != kModeBuyList) return;
    onEventBuyItemProcess(event);
}

void ShopScene::onEventBuyItemProcess(event::Event* event) {
    platform::Ref* object = event->getObject();
    if (event->isEqualKey(myui::TapItemBase::kTapEvent)) {
        onSelectItem(platform::dyncast<myui::TapItem>(object));
    } else if (event->isEqualKey(myui::NumPad::kFinishEvent)) {
        onNumPadFinish(platform::dyncast<myui::NumPad>(object));
    } else if (event->isEqualKey(myui::NumPad::kCancelEvent)) {
        // A cancel from a pad that was already replaced is ignored.
        if (object != numPad_.get()) return;
        numPad_ = nullptr;
        onBuyCancel();
    } else if (event->isEqualKey(layer::InfoDialogLayer::kOkKey)) {
        auto* dialog = platform::dyncast<layer::InfoDialogLayer>(object);
        if (!dialog || dialog != confirm_.get()) return;
        // Cleared before buying, so a second OK from the same dialog fails the test above and
        // cannot buy twice.
        confirm_ = nullptr;
        dialog->setCloseSE(false);
        onBuyItem(selectItem_.get(), selectNum_);
    } else if (event->isEqualKey(layer::InfoDialogLayer::kCancelKey)) {
        auto* dialog = platform::dyncast<layer::InfoDialogLayer>(object);
        if (!dialog || dialog != confirm_.get()) return;
        confirm_ = nullptr;
        onBuyCancel();
    } else if (event->isEqualKey(kTabSelect)) {
        auto* window = platform::dyncast<myui::TabWindow>(object);
        if (!window || window != window_.get()) return;
        // Opening a tab is what marks its goods as seen.
        updateBuyItemNewFlg(window->getShowIndex());
        if (tutorialOpen())
            event::EventManager::sharedManager()->sendEvent(event::Event::make(util::ScriptRunner::kCallEvent));
    } else if (event->isEqualKey(kTabClose)) {
        auto* window = platform::dyncast<myui::TabWindow>(object);
        if (!window || window != window_.get()) return;
        // The city is taken from the shop itself, because resolveCityShopId may have fallen back
        // to a shop of another city than the stored one. It is set before the change is sent.
        const model::_CityShop::ptr shop = model::_CityShop::findOne(cityShopId_);
        if (shop) model::GlobalEntity::setIntegerObject(shop->city_id, "cityId");
        event::EventManager::sharedManager()->sendEvent(
            event::Event::make(SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(layer::IndexCity, true)));
    } else if (event->isEqualKey(util::ScriptRunner::kFinishEvent)) {
        auto* name = platform::dyncast<platform::String>(object);
        // Other scripts may finish on this screen as well; only the shop's tutorial script, and
        // only while its step is open, clears the step.
        if (!name || name->str() != kTutorialScript || !tutorialOpen()) return;
        marrowdin::Transaction clearing(model::_UserTutorial::getConnection());
        model::_UserTutorial::clear(kTutorialCityShop);
        clearing.commit();
    }
}

void ShopScene::bindScriptValue(lua_State* L) {
    for (const auto& [name, object] : getScriptValues()) {
        platform::lua::LuaTypeRegistry::pushObject(L, object);
        platform::lua::LuaEngine::setGlobalRaw(L, name.c_str());
    }
}

std::vector<std::pair<std::string, platform::Ref*>> ShopScene::getScriptValues() const {
    std::vector<std::pair<std::string, platform::Ref*>> values;
    // Both names are listed even when there is no window, with null as their value. The pointers
    // are borrowed, and window_ keeps the window alive.
    values.emplace_back("window", window_.get());
    values.emplace_back("tab", window_ ? static_cast<platform::Ref*>(window_->getTabNode(2)) : nullptr);
    return values;
}

bool ShopScene::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "baseSprite") return MYUI_BIND_MEMBER(baseSprite_, node), true;
    return false;
}

platform::layout::MenuHandler ShopScene::onResolveMenuItemHandler(platform::Ref*, const std::string&) { return {}; }

platform::layout::ControlHandler ShopScene::onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                                    std::uint32_t) {
    if (target != this) return {};
    // Takes the same path as onEnter, so opening the list from the sub-menu also renews the stock.
    if (name == "onShowBuy") return [this](platform::Ref*, std::uint32_t) { onShowBuyItems(); };
    return {};
}

}  // namespace scene
