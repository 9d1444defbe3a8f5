/*
 * Turns a reward, a kind word with three plain integers, into changes to the player's records. The
 * integers mean nothing without the kind, so each lookup and grant tests the kind before it reads
 * them. Granting finds the master record before it adds a player row, so an id the game data lacks
 * ends in a log line and not in a row that points nowhere. canReceive() asks the player's own
 * records instead, and grant() does not call it.
 */
#include "Model/RewardData.h"

#include "Model/Saturating.h"
#include "Model/_Area.h"
#include "Model/_CityObject.h"
#include "Model/_Level.h"
#include "Model/_MapObject.h"
#include "Model/_User.h"
#include "Model/_UserArea.h"
#include "Model/_UserCityObject.h"
#include "Model/_UserCityShopItem.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserItem.h"
#include "Model/_UserMapObject.h"
#include "platform/base/Log.h"

namespace model {

namespace {

// Prints value1 as the id, so it fits only kinds that keep a master id there.
void logUnknown(const RewardData& reward, const char* what) {
    PLATFORM_LOG_ERROR("RewardData: a \"%s\" reward names %s %d, which the game data does not have; nothing granted",
                       reward.type.c_str(), what, reward.value1);
}

void grantMapObject(const RewardData& reward) {
    _MapObject::ptr mapObject = _MapObject::findOne(reward.getMapObjectId());
    if (!mapObject) return logUnknown(reward, "map object");
    _UserMapObject::add(mapObject);
    // The dungeon's first area comes with it even when the map object was shown before.
    if (!mapObject->isDungeon()) return;
    // For a dungeon, value holds the dungeon's number.
    _Area::ptr first = _Area::get(mapObject->value, 1);
    if (first) {
        _UserArea::add(first);
    } else {
        PLATFORM_LOG_ERROR("RewardData: dungeon %d of map object %d has no first area", mapObject->value,
                           mapObject->id);
    }
}

void grantCompanion(const RewardData& reward) {
    _Companion::ptr companion = reward.getCompanion();
    if (!companion) return logUnknown(reward, "companion");
    // Checked before the add: a companion reward built without a second value asks for level 0 and
    // gets through only if the table has such a row.
    if (!_Level::findOne("level = %d", reward.getCompanionLevel())) {
        PLATFORM_LOG_ERROR("RewardData: companion %d at level %d, which the level table does not have; nothing granted",
                           reward.getCompanionId(), reward.getCompanionLevel());
        return;
    }
    _UserCompanion::add(companion, reward.getCompanionLevel());
}

}  // namespace

bool RewardData::isKnownKind() const {
    return isItem() || isMoney() || isCompanion() || isFairy() || isShopExt() || isShopItemExt() ||
           isCityObject() || isMapObject() || isMagicItem();
}

// Stops at the int limit: 2147483640 plus 10 gives 2147483647, where wrapping would turn the count
// negative.
void RewardData::addItemNum(int n) {
    if (isItem()) value2 = Saturating::add(value2, n);
}

// Without the kind test, a money reward of 500 would fetch whichever item has id 500.
_Item::ptr RewardData::getItem() const { return isItem() ? _Item::findOne(value1) : _Item::ptr(); }

_Companion::ptr RewardData::getCompanion() const {
    return isCompanion() ? _Companion::findOne(value1) : _Companion::ptr();
}

_CityShopItem::ptr RewardData::getCityShopItem() const {
    return isShopItemExt() ? _CityShopItem::findOne(value1) : _CityShopItem::ptr();
}

// Master data is not consulted, so a companion id the game lacks still counts as receivable here
// and is turned away only in grant().
bool RewardData::canReceive() const {
    if (isCompanion()) return !_UserCompanion::get(getCompanionId());
    if (isShopItemExt()) return !_UserCityShopItem::get(getCityShopItemId());
    if (isCityObject()) return !_UserCityObject::get(getCityObjectId());
    if (isMapObject()) return !_UserMapObject::get(getMapObjectId());
    return isKnownKind();
}

void RewardData::grant(PayHistory payKind) const {
    if (isItem()) {
        if (!getItem()) return logUnknown(*this, "item");
        _UserItem::addItems(getItemId(), getItemQuality(), getItemNum());
    } else if (isMoney() || isMagicItem()) {
        _User::ptr user = _User::get();
        if (!user) return;
        if (isMoney()) {
            user->addMoney(getMoney());
        } else {
            user->addPayItem(getMagicItemNum(), payKind);
        }
        // One save serves both branches, as each changes the same user record.
        user.save();
    } else if (isCompanion()) {
        grantCompanion(*this);
    } else if (isShopItemExt()) {
        _CityShopItem::ptr shopItem = getCityShopItem();
        if (!shopItem) return logUnknown(*this, "city-shop item");
        _UserCityShopItem::add(shopItem);
    } else if (isCityObject()) {
        _CityObject::ptr cityObject = _CityObject::findOne(getCityObjectId());
        if (!cityObject) return logUnknown(*this, "city object");
        _UserCityObject::add(cityObject);
    } else if (isMapObject()) {
        grantMapObject(*this);
    } else if (!isFairy() && !isShopExt()) {
        PLATFORM_LOG_ERROR("RewardData: unknown reward kind \"%s\"; nothing granted", type.c_str());
    }
}

}  // namespace model
