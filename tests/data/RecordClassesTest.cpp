/*
 * Checks that each listed record class agrees with the database about its columns, by passing
 * different visitors to the record's hibernate method. One visitor fills the fields with
 * predictable values, another turns them into text for comparison, and ColumnNames collects the
 * names. Records with a table are inserted, loaded, changed and loaded again inside a transaction
 * that is never committed; view records are loaded from a query built on the spot. A new record
 * class is covered only once it has an entry in the case list at the end.
 */
#include <cstdint>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "Mapping/ColumnNames.h"
#include "Mapping/Database.h"
#include "Mapping/Transaction.h"
#include "Model/_AlchemyLevel.h"
#include "Model/_Area.h"
#include "Model/_AreaEnemy.h"
#include "Model/_AreaItemReward.h"
#include "Model/_AreaStep.h"
#include "Model/_BattleStatus.h"
#include "Model/_Chara.h"
#include "Model/_City.h"
#include "Model/_CityObject.h"
#include "Model/_CityShop.h"
#include "Model/_CityShopItem.h"
#include "Model/_Companion.h"
#include "Model/_Compound.h"
#include "Model/_CompoundItem.h"
#include "Model/_CountItem.h"
#include "Model/_CountUserItem.h"
#include "Model/_CountUserItem2.h"
#include "Model/_Dungeon.h"
#include "Model/_Enemy.h"
#include "Model/_EnemyParty.h"
#include "Model/_EnemyReward.h"
#include "Model/_Equipment.h"
#include "Model/_Item.h"
#include "Model/_Level.h"
#include "Model/_MapObject.h"
#include "Model/_Mission.h"
#include "Model/_MissionOrder.h"
#include "Model/_MissionReward.h"
#include "Model/_Recipe.h"
#include "Model/_Script.h"
#include "Model/_ShopLevel.h"
#include "Model/_Skill.h"
#include "Model/_SystemText.h"
#include "Model/_Text.h"
#include "Model/_Title.h"
#include "Model/_Tutorial.h"
#include "Model/_UpdateSql.h"
#include "Model/_User.h"
#include "Model/_UserArea.h"
#include "Model/_UserBattle.h"
#include "Model/_UserCityObject.h"
#include "Model/_UserCityShopItem.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserCompound.h"
#include "Model/_UserEquipment.h"
#include "Model/_UserExt.h"
#include "Model/_UserItem.h"
#include "Model/_UserItemCollection.h"
#include "Model/_UserMapObject.h"
#include "Model/_UserMission.h"
#include "Model/_UserPayHistory.h"
#include "Model/_UserShopInfo.h"
#include "Model/_UserShopItem.h"
#include "Model/_UserShopItemCategory.h"
#include "Model/_UserShopSellCategory.h"
#include "Model/_UserTutorial.h"

namespace {

using marrowdin::sql_nvp;

/// Gives every column a value of its own, different for each `seed`.
class FillColumns {
public:
    // The same seed gives the same values for the same record class, because the counter starts
    // anew in each object and follows the order in which hibernate visits the columns. That lets a
    // test rebuild the expected values instead of keeping them.
    explicit FillColumns(int seed) : seed_(seed) {}
    FillColumns& operator&(const sql_nvp<int>& nvp) {
        // The id is the row's key; the insert sets it.
        if (std::string(nvp.name) == "id") return *this;
        // Seed 1 gives 1001, 1002 and so on, seed 2 gives 2001 onwards, so a column holding
        // another column's value, or an old one, is recognised.
        nvp.value = seed_ * 1000 + next();
        return *this;
    }
    // For seed 1 and the first column this is 4294968297; its low 32 bits alone would read 1001.
    FillColumns& operator&(const sql_nvp<std::int64_t>& nvp) {
        // Times: past 2038, beyond what 32 bits hold, so a narrowing anywhere on the way shows.
        nvp.value = (std::int64_t{1} << 32) + seed_ * 1000 + next();
        return *this;
    }
    FillColumns& operator&(const sql_nvp<double>& nvp) {
        // A quarter is exact in binary, so the value compares equal after storage, while a column
        // treated as whole numbers would lose the fraction.
        nvp.value = seed_ + next() + 0.25;
        return *this;
    }
    FillColumns& operator&(const sql_nvp<float>& nvp) {
        nvp.value = static_cast<float>(seed_ + next()) + 0.5f;
        return *this;
    }
    FillColumns& operator&(const sql_nvp<std::string>& nvp) {
        // The column name in the value exposes swapped columns, and the apostrophe breaks any
        // statement that pastes text in without escaping it.
        nvp.value = std::string(nvp.name) + "'" + std::to_string(seed_ * 1000 + next());
        return *this;
    }

private:
    // Counts before returning, so the first filled column gets 1; a skipped id uses up no number.
    int next() { return ++column_; }
    int seed_;
    int column_ = 0;
};

/// The record's columns as "name=value" texts, "id" left out (it is the row's key).
class DumpColumns {
public:
    template <class M>
    DumpColumns& operator&(const sql_nvp<M>& nvp) {
        if (std::string(nvp.name) == "id") return *this;
        // Must be decided at compile time: std::to_string has no overload for std::string, so a
        // plain if would not compile for text columns.
        if constexpr (std::is_same_v<M, std::string>) {
            values.push_back(std::string(nvp.name) + "=" + nvp.value);
        } else {
            values.push_back(std::string(nvp.name) + "=" + std::to_string(nvp.value));
        }
        return *this;
    }
    std::vector<std::string> values;
};

// The record is not const because hibernate hands out its fields for writing too; the visitor used
// here only reads them.
template <class T>
std::vector<std::string> dump(T& record) {
    DumpColumns columns;
    record.hibernate(columns);
    return columns.values;
}

/// Columns of a table that a record deliberately leaves out.
bool unmapped(const std::string& table, const std::string& column) {
    // Without this exception the column comparison in roundTrip would fail for Recipe, whose table
    // has an item_id that the record does not map.
    return table == "Recipe" && column == "item_id";
}

template <class T>
void roundTrip() {
    marrowdin::Database& db = T::getConnection();
    const std::string table = T::table();

    // The column list must be the table's, in table order, so a misspelt or moved column fails.
    T record;
    marrowdin::ColumnNames names;
    record.hibernate(names);
    std::vector<std::string> tableColumns;
    // Yields one row for each column, in table order, with the column's name at index 1.
    marrowdin::SQLiteSelect info(db.handle(), "PRAGMA table_info(" + table + ");");
    while (info.step()) {
        const std::string column = info.get_text(1);
        if (unmapped(table, column)) continue;
        // A record may leave out its id, and then the table's id is left out as well. A record
        // that does map it must list it first.
        if (column == "id" && (names.names.empty() || names.names.front() != "id")) continue;
        tableColumns.push_back(column);
    }
    EXPECT_EQ(names.names, tableColumns) << table;

    // Never committed, so the rows written below vanish on return, including the early return of a
    // failed ASSERT.
    marrowdin::Transaction transaction(db);
    FillColumns fill(1);
    record.hibernate(fill);
    // Taken before the insert, so the loaded row is compared with what was meant to be stored.
    const std::vector<std::string> inserted = dump(record);
    std::int64_t id = -1;
    {
        // The inner scope releases the handle before the row is looked up again; only the id is
        // carried over.
        typename T::ptr handle = T::create(record);
        ASSERT_TRUE(handle) << table;
        id = handle.get_id();
    }
    {
        typename T::ptr loaded = T::findOneWhere("id = ?", {id});
        ASSERT_TRUE(loaded) << table;
        EXPECT_EQ(dump(*loaded), inserted) << table;
        // A second seed changes every column but the id, so save has to write them all.
        FillColumns refill(2);
        loaded->hibernate(refill);
        loaded.save();
    }
    typename T::ptr reloaded = T::findOneWhere("id = ?", {id});
    ASSERT_TRUE(reloaded) << table;
    // Built from a fresh record, not from the one just saved: a column that save left out would
    // still hold its seed 1 value and differ.
    T expected;
    FillColumns refill(2);
    expected.hibernate(refill);
    EXPECT_EQ(dump(*reloaded), dump(expected)) << table;
    // Guards against a comparison that passes only because nothing changed.
    EXPECT_NE(dump(*reloaded), inserted) << table;
}

/// View records have no table: they load what an aggregate query answers.
template <class T>
void viewLoad() {
    T record;
    FillColumns fill(3);
    record.hibernate(fill);
    marrowdin::ColumnNames names;
    record.hibernate(names);
    // Grows into "SELECT ? AS id, ? AS first, ? AS second;", with one bound value for each name,
    // so the load is tested without any table behind it.
    std::string sql = "SELECT ? AS id";
    marrowdin::SqlValues values{std::int64_t{123456}};
    DumpColumns expected;
    record.hibernate(expected);
    int next = 0;
    for (const std::string& column : names.names) {
        sql += ", ? AS " + column;
        // Names and values are paired by position. This holds only while the record does not list
        // id among its columns, since DumpColumns leaves that one out.
        const std::string& text = expected.values[static_cast<std::size_t>(next++)];
        // Takes the part after "=", so "total=3001" is bound as 3001. View records can therefore
        // have whole-number columns only: text would make stoll throw, and a fraction would be cut
        // off. Naming the type picks the integer alternative explicitly.
        values.emplace_back(std::in_place_type<std::int64_t>, std::stoll(text.substr(text.find('=') + 1)));
    }
    typename T::ptr loaded = T::findOneByQuery(sql + ";", values);
    ASSERT_TRUE(loaded);
    // Checked on its own because dump leaves the id out.
    EXPECT_EQ(loaded.get_id(), 123456);
    EXPECT_EQ(dump(*loaded), expected.values);
}

TEST(RecordClasses, EveryRecordRoundTripsThroughItsTable) {
    datatest::Environment::shared().activate();
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    // The name serves only the failure message. Records backed by a table use roundTrip; the last
    // three, which have none, use viewLoad.
    const std::vector<Case> cases = {
        {"_Level", roundTrip<model::_Level>},
        {"_AlchemyLevel", roundTrip<model::_AlchemyLevel>},
        {"_Title", roundTrip<model::_Title>},
        {"_SystemText", roundTrip<model::_SystemText>},
        {"_Text", roundTrip<model::_Text>},
        {"_Script", roundTrip<model::_Script>},
        {"_Tutorial", roundTrip<model::_Tutorial>},
        {"_UpdateSql", roundTrip<model::_UpdateSql>},
        {"_Item", roundTrip<model::_Item>},
        {"_Compound", roundTrip<model::_Compound>},
        {"_CompoundItem", roundTrip<model::_CompoundItem>},
        {"_Recipe", roundTrip<model::_Recipe>},
        {"_City", roundTrip<model::_City>},
        {"_CityObject", roundTrip<model::_CityObject>},
        {"_CityShop", roundTrip<model::_CityShop>},
        {"_CityShopItem", roundTrip<model::_CityShopItem>},
        {"_Mission", roundTrip<model::_Mission>},
        {"_MissionOrder", roundTrip<model::_MissionOrder>},
        {"_MissionReward", roundTrip<model::_MissionReward>},
        {"_ShopLevel", roundTrip<model::_ShopLevel>},
        {"_MapObject", roundTrip<model::_MapObject>},
        {"_Dungeon", roundTrip<model::_Dungeon>},
        {"_Area", roundTrip<model::_Area>},
        {"_AreaStep", roundTrip<model::_AreaStep>},
        {"_AreaEnemy", roundTrip<model::_AreaEnemy>},
        {"_AreaItemReward", roundTrip<model::_AreaItemReward>},
        {"_Chara", roundTrip<model::_Chara>},
        {"_Companion", roundTrip<model::_Companion>},
        {"_BattleStatus", roundTrip<model::_BattleStatus>},
        {"_Enemy", roundTrip<model::_Enemy>},
        {"_EnemyParty", roundTrip<model::_EnemyParty>},
        {"_EnemyReward", roundTrip<model::_EnemyReward>},
        {"_Skill", roundTrip<model::_Skill>},
        {"_Equipment", roundTrip<model::_Equipment>},
        {"_User", roundTrip<model::_User>},
        {"_UserExt", roundTrip<model::_UserExt>},
        {"_UserPayHistory", roundTrip<model::_UserPayHistory>},
        {"_UserTutorial", roundTrip<model::_UserTutorial>},
        {"_UserItem", roundTrip<model::_UserItem>},
        {"_UserItemCollection", roundTrip<model::_UserItemCollection>},
        {"_UserCompound", roundTrip<model::_UserCompound>},
        {"_UserCityShopItem", roundTrip<model::_UserCityShopItem>},
        {"_UserMapObject", roundTrip<model::_UserMapObject>},
        {"_UserArea", roundTrip<model::_UserArea>},
        {"_UserCompanion", roundTrip<model::_UserCompanion>},
        {"_UserBattle", roundTrip<model::_UserBattle>},
        {"_UserEquipment", roundTrip<model::_UserEquipment>},
        {"_UserCityObject", roundTrip<model::_UserCityObject>},
        {"_UserMission", roundTrip<model::_UserMission>},
        {"_UserShopInfo", roundTrip<model::_UserShopInfo>},
        {"_UserShopItem", roundTrip<model::_UserShopItem>},
        {"_UserShopItemCategory", roundTrip<model::_UserShopItemCategory>},
        {"_UserShopSellCategory", roundTrip<model::_UserShopSellCategory>},
        {"_CountUserItem", viewLoad<model::_CountUserItem>},
        {"_CountUserItem2", viewLoad<model::_CountUserItem2>},
        {"_CountItem", viewLoad<model::_CountItem>},
    };
    for (const Case& c : cases) {
        // Adds the record's name to failures reported inside the shared templates. A failed ASSERT
        // there ends just that check, so the remaining records are still tested.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
