/*
 * Fills a small window for one reward and makes sure its owner is told to move on even when there
 * is nothing to show. create() gives an empty dialog; setup() picks the branch for the reward's
 * kind, looks up its record, loads the layout through load() and only then sets texts, icon and
 * marks, because the labels are bound while the layout is read. Each path through setup() ends
 * either in a loaded window waiting for a tap or in skipNext(), which queues the same event a tap
 * sends. An owner therefore needs one handler for both cases and can ask isSkipped() to tell them
 * apart.
 */
#include "UI/RewardDialog.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Model/_Chara.h"
#include "Model/_CityObject.h"
#include "Model/_CityShop.h"
#include "Model/_MapObject.h"
#include "Model/_SystemText.h"
#include "Model/_UserItemCollection.h"
#include "UI/MemberBinding.h"
#include "Util/Util.h"
#include "platform/base/Log.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

namespace myui {

namespace {

// For example, "dialog/GetDialogItem" becomes "kivo/alchemy/dialog/GetDialogItem", the path under
// which the layout expectations are registered. The name must not be null, since it is appended to
// a string.
std::string dialogPath(const char* name) { return std::string("kivo/") + "alchemy/" + name; }

}  // namespace

// The dialog is autoreleased, so a caller that keeps it must retain it or add it to a parent. No
// layout is loaded until setup() runs.
RewardDialog* RewardDialog::create() {
    auto* dialog = new RewardDialog();
    dialog->autorelease();
    return dialog;
}

// Nine kinds share six layouts: money, fairy and shop extension use one, map and city objects
// another. Each kind that setup() loads a window for must have an entry here, because load()
// builds a path from the result and cannot take null.
const char* RewardDialog::layoutFor(const model::RewardData& reward) {
    if (reward.isItem()) return "dialog/GetDialogItem";
    if (reward.isMoney() || reward.isFairy() || reward.isShopExt()) return "dialog/GetDialogMoney";
    if (reward.isMagicItem()) return "dialog/GetDialogMagicItem";
    if (reward.isCompanion()) return "dialog/GetDialogCompanion";
    if (reward.isShopItemExt()) return "dialog/GetDialogShopItemExt";
    if (reward.isMapObject() || reward.isCityObject()) return "dialog/GetDialogRelease";
    return nullptr;
}

// The reward is copied first, so getReward() also answers for a dialog that ends up skipped. A
// caller with a set for setNewItemsBeforeGrant() must pass it before this call, as the "new" mark
// is decided here.
void RewardDialog::setup(const model::RewardData& reward) {
    reward_ = reward;
    if (reward.isItem()) {
        showItem(reward);
    } else if (reward.isMoney()) {
        if (load(layoutFor(reward), 0)) setName(util::Util::formatMoney(reward.getMoney()));
    } else if (reward.isMagicItem()) {
        // load() has already queued the skip when it returns false, so the branch just leaves;
        // calling skipNext() again would move the owner on twice.
        if (!load(layoutFor(reward), 0)) return;
        setName(model::_SystemText::get("common.name.magic_item"));
        setNum(reward.getMagicItemNum());
    } else if (reward.isCompanion()) {
        showCompanion(reward);
    } else if (reward.isShopItemExt()) {
        showShopItemExt(reward);
    } else if (reward.isMapObject()) {
        showMapObject(reward);
    } else if (reward.isCityObject()) {
        showCityObject(reward);
    } else if (reward.isFairy() || reward.isShopExt()) {
        if (!load(layoutFor(reward), 0)) return;
        setAnyText(kDummyText);
        setName(reward.type);
    } else {
        // Without a layout there would be no button, and the modal owner could never close.
        PLATFORM_LOG_ERROR("RewardDialog: reward kind \"%s\" has no window; skipped", reward.type.c_str());
        skipNext();
    }
}

// The item record is looked up before the layout is loaded, so an unknown id never leaves a
// half-filled window behind.
void RewardDialog::showItem(const model::RewardData& reward) {
    model::_Item::ptr item = reward.getItem();
    if (!item) {
        PLATFORM_LOG_ERROR("RewardDialog: item %d is not in the game data; skipped", reward.getItemId());
        return skipNext();
    }
    if (!load(layoutFor(reward), reward.getItemId())) return;
    setName(item->name);
    setNum(reward.getItemNum());
    showIcon(item->getItemSprite());
    setQuality(reward.getItemQuality());
    // Read when the window is filled: a grant made before it has already collected the item.
    if (newIcon_)
        newIcon_->setVisible(newBeforeGrant_ ? newBeforeGrant_->count(reward.getItemId()) != 0
                                             : model::_UserItemCollection::isNew(reward.getItemId()));
}

// Two lookups are chained: the shop entry gives the item id, and the item gives name and icon.
// Either one missing ends in the same skip, since an empty pointer stands in for the item when the
// entry itself is absent.
void RewardDialog::showShopItemExt(const model::RewardData& reward) {
    model::_CityShopItem::ptr shopItem = reward.getCityShopItem();
    model::_Item::ptr item = shopItem ? model::_Item::findOne(shopItem->item_id) : model::_Item::ptr();
    if (!item) {
        PLATFORM_LOG_ERROR("RewardDialog: city-shop item %d or its item is not in the game data; skipped",
                           reward.getCityShopItemId());
        return skipNext();
    }
    // The window carries the id of the shop entry, not the id of the item it sells.
    if (!load(layoutFor(reward), reward.getCityShopItemId())) return;
    // A missing shop record does not skip the reward; the title is just built with an empty shop
    // name.
    model::_CityShop::ptr shop = model::_CityShop::findOne(shopItem->city_shop_id);
    setAnyText(model::_SystemText::get("mission.reward.title.shop_item_ext", shop ? shop->name.c_str() : ""));
    setName(item->name);
    showIcon(item->getItemSprite());
    // The quality comes from the shop entry, because the reward here is a piece of stock and not a
    // stored item.
    setQuality(shopItem->quality);
}

// A companion has no name or picture of its own here; both come from the character that its
// chara_id points to, so both records must exist.
void RewardDialog::showCompanion(const model::RewardData& reward) {
    model::_Companion::ptr companion = reward.getCompanion();
    model::_Chara::ptr chara = companion ? model::_Chara::findOne(companion->chara_id) : model::_Chara::ptr();
    if (!chara) {
        PLATFORM_LOG_ERROR("RewardDialog: companion %d or its character is not in the game data; skipped",
                           reward.getCompanionId());
        return skipNext();
    }
    if (!load(layoutFor(reward), reward.getCompanionId())) return;
    setName(chara->name);
    showIcon(chara->getSprite());
}

// Map objects share the release layout with city objects, and the title text is what tells a city
// from a dungeon.
void RewardDialog::showMapObject(const model::RewardData& reward) {
    model::_MapObject::ptr mapObject = model::_MapObject::findOne(reward.getMapObjectId());
    if (!mapObject) {
        PLATFORM_LOG_ERROR("RewardDialog: map object %d is not in the game data; skipped", reward.getMapObjectId());
        return skipNext();
    }
    if (!load(layoutFor(reward), 0)) return;
    setAnyText(model::_SystemText::get(mapObject->isCity() ? "mission.reward.title.map_object.city"
                                                           : "mission.reward.title.map_object.dungeon"));
    setName(mapObject->name);
    showIcon(platform::Sprite::create(mapObject->getSpriteName()));
}

// The type decides whether there is a window at all: "city" and "shop" each choose a title, and
// another type leaves title null and is skipped without a log entry.
void RewardDialog::showCityObject(const model::RewardData& reward) {
    model::_CityObject::ptr cityObject = model::_CityObject::findOne(reward.getCityObjectId());
    const char* title = nullptr;
    if (cityObject && cityObject->type == "city") title = "mission.reward.title.city_object.city";
    if (cityObject && cityObject->type == "shop") title = "mission.reward.title.city_object.shop";
    // Townspeople and unknown objects have no release window.
    if (!title) return skipNext();
    // From here on cityObject is not null, because title is set only from an existing record.
    if (!load(layoutFor(reward), 0)) return;
    setAnyText(model::_SystemText::get(title));
    setName(cityObject->name);
    showIcon(platform::Sprite::create(cityObject->getSpriteName()));
}

// Returns true when the window exists and may be filled. On false the skip is already queued, so
// callers must return without touching the labels or skipping again.
bool RewardDialog::load(const char* layout, int id) {
    TapItemBase::setup(dialogPath(layout).c_str(), id);
    // The loaded root object is the sign of success; the base setup() result is not used.
    if (getObj()) return true;
    // A window that cannot be read has no button either; the owner still moves on.
    PLATFORM_LOG_ERROR("RewardDialog: window \"%s\" could not be read; skipped", layout);
    skipNext();
    return false;
}

// A count of 3 shows as "x3". Layouts without a count have no such label, hence the check.
void RewardDialog::setNum(int n) {
    if (num_) num_->setString("x" + std::to_string(n));
}

// Quality starts at 1; 0 or less means the reward has none, and the label is hidden so that the
// layout's own text does not show.
void RewardDialog::setQuality(int quality) {
    if (!quality_) return;
    quality_->setVisible(quality >= 1);
    if (quality >= 1) quality_->setString(model::_SystemText::get("common.quality.text", quality));
}

// Accepts a null sprite, so callers can pass on a sprite that could not be created and keep the
// layout's icon.
void RewardDialog::showIcon(platform::Sprite* sprite) {
    if (icon_ && sprite) setIconSprite(sprite);
}

// The flag is set before the event is queued, so the owner sees isSkipped() as true when it
// handles the event. Queueing also lets setup() return before the owner reacts.
void RewardDialog::skipNext() {
    skipped_ = true;
    event::EventManager::sharedManager()->sendEventQueue(event::Event::make(kTapEvent, this));
}

// Takes the three members this class adds and leaves the others, such as the button and the icon,
// to the base class. The comma expression reports a matching name as handled whatever the binding
// itself yields.
bool RewardDialog::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target == this) {
        if (name == "num") return MYUI_BIND_MEMBER(num_, node), true;
        if (name == "quality") return MYUI_BIND_MEMBER(quality_, node), true;
        if (name == "newIcon") return MYUI_BIND_MEMBER(newIcon_, node), true;
    }
    return TapItemBase::onAssignMember(target, name, node);
}

}  // namespace myui
