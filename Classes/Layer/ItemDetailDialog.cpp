/*
 * Fills a dialog with the details of one item and works out where the player can get it. After
 * create() has bound the layout's nodes, setup() looks the item up, writes its name, price or kind
 * and picture, and asks whereFound() for the list of places. That list joins master data with the
 * player's own records, so places not yet discovered appear only as a placeholder. Closing and
 * answering are inherited from the base dialog.
 */
#include "Layer/ItemDetailDialog.h"

#include <set>
#include <vector>

#include "Model/_Area.h"
#include "Model/_AreaItemReward.h"
#include "Model/_CityShop.h"
#include "Model/_CityShopItem.h"
#include "Model/_Dungeon.h"
#include "Model/_Item.h"
#include "Model/_SystemText.h"
#include "Model/_UserArea.h"
#include "Model/_UserCityShopItem.h"
#include "UI/MemberBinding.h"
#include "Util/Util.h"
#include "platform/base/Log.h"

namespace layer {

namespace {

// Shown instead of a place name until the player's own records reveal it.
constexpr const char* kUnknown = "------";

std::string formatText(const char* key, const std::string& value) { return model::_SystemText::get(key, value.c_str()); }

// The kind shown for items the shop does not price; empty for the other kinds.
std::string kindLabel(const model::_Item& item) {
    if (item.isTypeRecipe()) return model::_SystemText::get("book.item.label.recipe");
    if (item.isTypeShopDecorate()) return model::_SystemText::get("book.item.label.shop_decorate");
    if (item.isTypeCompoundItem()) return model::_SystemText::get("book.item.label.compound_item");
    return {};
}

}  // namespace

ItemDetailDialog* ItemDetailDialog::create() {
    auto* dialog = new ItemDetailDialog();
    if (!dialog->init(kPath)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool ItemDetailDialog::init(const char* path) {
    name_ = nullptr;
    icon_ = nullptr;
    price_ = nullptr;
    area_ = nullptr;
    info_ = nullptr;
    priceNode_ = nullptr;
    touchGuard_ = nullptr;
    return InfoDialogLayer::init(path);
}

bool ItemDetailDialog::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    // Only names requested for this dialog itself are matched, and the comma expression reports
    // them as handled. Everything else goes to the base, which binds title, body and the buttons.
    if (target == this) {
        if (name == "name") return MYUI_BIND_MEMBER(name_, node), true;
        if (name == "icon") return MYUI_BIND_MEMBER(icon_, node), true;
        if (name == "price") return MYUI_BIND_MEMBER(price_, node), true;
        if (name == "priceNode") return MYUI_BIND_MEMBER(priceNode_, node), true;
        if (name == "info") return MYUI_BIND_MEMBER(info_, node), true;
        if (name == "area") return MYUI_BIND_MEMBER(area_, node), true;
        if (name == "touchGuard") return MYUI_BIND_MEMBER(touchGuard_, node), true;
    }
    return InfoDialogLayer::onAssignMember(target, name, node);
}

std::string ItemDetailDialog::whereFound(int itemId) {
    std::vector<std::string> lines;

    // A set, so an area with several rewards for the item gives one line, in ascending id order:
    // rewards in areas 4, 2 and 4 give lines for 2 and then 4.
    std::set<int> areaIds;
    for (const auto& reward : model::_AreaItemReward::findByOrder("area_id", "item_id = %d", itemId))
        areaIds.insert(reward->area_id);
    for (int areaId : areaIds) {
        std::string place = kUnknown;
        const model::_UserArea::ptr reached = model::_UserArea::get(areaId);
        const model::_Area::ptr area = model::_Area::findOne(areaId);
        // A missing area skips the dungeon lookup and leaves the placeholder in the line.
        const model::_Dungeon::ptr dungeon = area ? model::_Dungeon::findOne(area->dungeon_id) : model::_Dungeon::ptr();
        // Known once the player has set out into the area at least once.
        if (reached && reached->is_new == 0 && area && dungeon) {
            place = model::_SystemText::get("adventure.map.title", dungeon->name.c_str(), area->name.c_str());
        }
        lines.push_back(formatText("common.label.adventure", place));
    }

    // Shop rows are not merged: two rows for the same shop give two lines. The query leaves out
    // rows with a city_shop_id of 0 or less.
    for (const auto& shopItem :
         model::_CityShopItem::findByOrder("city_shop_id", "item_id = %d AND 0 < city_shop_id", itemId)) {
        std::string place = kUnknown;
        const model::_CityShop::ptr shop = model::_CityShop::findOne(shopItem->city_shop_id);
        // Revealing the name takes a user record for this very shop row, not just for the shop.
        if (model::_UserCityShopItem::get(shopItem->id) && shop) place = shop->name;
        lines.push_back(formatText("common.label.shop", place));
    }

    if (lines.empty()) return model::_SystemText::get("common.label.nothing");
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

// Needs the bound nodes, so call it after create(). It hides nodes but does not show them again,
// so use a fresh dialog for each item.
bool ItemDetailDialog::setup(int itemId) {
    const model::_Item::ptr item = model::_Item::findOne(itemId);
    if (!item) {
        PLATFORM_LOG_ERROR("ItemDetailDialog: no item %d", itemId);
        return false;
    }
    if (name_) name_->setString(item->name);
    // A price of 1 or more shows the amount and hides the kind label; 0 or less hides the price
    // group and writes the kind instead.
    if (item->my_shop_price >= 1) {
        if (price_) price_->setString(util::Util::formatMoney(item->my_shop_price));
        if (info_) info_->setVisible(false);
    } else {
        if (priceNode_) priceNode_->setVisible(false);
        const std::string kind = kindLabel(*item);
        // An empty kind keeps the text that came with the layout.
        if (info_ && !kind.empty()) info_->setString(kind);
    }
    if (icon_) {
        // Only the frame is taken from the item's picture; icon_ stays the node placed by the
        // layout.
        if (platform::Sprite* picture = item->getItemSprite()) icon_->setDisplayFrame(picture->displayFrame());
    }
    if (area_) area_->setString(whereFound(itemId));
    return true;
}

}  // namespace layer
