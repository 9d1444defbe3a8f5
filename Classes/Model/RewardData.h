#pragma once

#include <string>

#include "Model/PayHistory.h"
#include "Model/_CityShopItem.h"
#include "Model/_Companion.h"
#include "Model/_Item.h"

namespace model {

/// \brief A reward: a kind word and three values whose meaning depends on the kind.
///
/// Mission rewards and enemy drops are records that begin with these four fields, so either is a
/// RewardData wherever one is expected. Passed and stored by value.
class RewardData {
public:
    static constexpr const char* kItem = "item";
    static constexpr const char* kMoney = "money";
    static constexpr const char* kCompanion = "companion";
    static constexpr const char* kFairy = "fairy";
    static constexpr const char* kShopExt = "shop_ext";
    static constexpr const char* kShopItemExt = "shop_item_ext";
    static constexpr const char* kCityObject = "city_object";
    static constexpr const char* kMapObject = "map_object";
    static constexpr const char* kMagicItem = "magic_item";

    std::string type;
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;

    RewardData() = default;
    RewardData(std::string kind, int v1, int v2 = 0, int v3 = 0)
        : type(std::move(kind)), value1(v1), value2(v2), value3(v3) {}

    bool isItem() const { return type == kItem; }
    bool isMoney() const { return type == kMoney; }
    bool isCompanion() const { return type == kCompanion; }
    bool isFairy() const { return type == kFairy; }
    bool isShopExt() const { return type == kShopExt; }
    bool isShopItemExt() const { return type == kShopItemExt; }
    bool isCityObject() const { return type == kCityObject; }
    bool isMapObject() const { return type == kMapObject; }
    bool isMagicItem() const { return type == kMagicItem; }
    /// One of the nine kinds.
    bool isKnownKind() const;

    int getItemId() const { return value1; }
    int getItemNum() const { return value2; }
    int getItemQuality() const { return value3; }
    int getCompanionId() const { return value1; }
    int getCompanionLevel() const { return value2; }
    int getMoney() const { return value1; }
    int getCityShopItemId() const { return value1; }
    int getFairyId() const { return value1; }
    int getFairyNum() const { return value2; }
    int getMagicItemNum() const { return value1; }
    int getMapObjectId() const { return value1; }
    int getCityObjectId() const { return value1; }

    /// Adds to an item reward's count (merging equal drops); other kinds are left as they are.
    void addItemNum(int n);

    /// The master record value1 names, for the kinds "item", "companion" and "shop_item_ext";
    /// an empty reference for any other kind or an id the game data lacks.
    _Item::ptr getItem() const;
    _Companion::ptr getCompanion() const;
    _CityShopItem::ptr getCityShopItem() const;

    /// False once the player holds what an unlock kind gives; the other kinds can always be
    /// received. A kind outside the nine gives nothing and so cannot be received.
    bool canReceive() const;
    /// Gives the reward to the player. Opens no transaction: callers group their grants. Unlocks
    /// the player has already change nothing; a kind or id the game data does not know is logged
    /// and grants nothing. `payKind` labels a magic-item grant in the pay history.
    void grant(PayHistory payKind) const;
};

}  // namespace model
