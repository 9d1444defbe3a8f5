/*
 * Works out which items a player can get, and reports game data that asks for others or
 * contradicts itself. run() loads the item, compound and recipe tables, readStartingStock() plays
 * the new-player statements on a scratch database, and collectSources() spreads from that stock to
 * everything reachable. The checks that follow read those results, so this order matters. Findings
 * are collected as text lines, while an unreadable schema or a failing statement throws
 * SourceError and ends the run.
 */
#include "ContentCheck.h"

#include "AdventureCheck.h"
#include "BoardCheck.h"
#include "CityShopCheck.h"
#include "SourceError.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace content {

namespace {

// Compound rows carry numbered columns, m_id1 to m_id5 and m_val1 to m_val5; the loops below build
// the column names from this count.
constexpr int kMaterialSlots = 5;

std::string where(const TableRow& row) {
    return row.file + ":" + std::to_string(row.line) + ": ";
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError(file.string(), 0, "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An in-memory player database: the statements that seed a new player run on it as at start-up.
class ScratchDatabase {
public:
    ScratchDatabase() {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK)
            throw std::runtime_error("cannot open an in-memory database");
    }
    ~ScratchDatabase() { sqlite3_close(db_); }
    // A copy would share the handle, and both destructors would close it.
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // Runs all the statements in sql and stops at the first that fails. On failure error receives
    // SQLite's message; on success it is left alone.
    bool exec(const std::string& sql, std::string& error) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = message ? message : "unknown error";
        // SQLite allocated the message, so SQLite must free it, once the text has been copied.
        sqlite3_free(message);
        return false;
    }
    // Counts rows, so three user_item rows for item 5 give a count of 3. An item without a row is
    // absent from the map instead of standing at 0, and the map is empty if the query cannot be
    // prepared.
    std::map<long long, long long> countsPerItem() {
        std::map<long long, long long> counts;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT item_id, COUNT(*) FROM user_item GROUP BY item_id;", -1,
                               &statement, nullptr) != SQLITE_OK)
            return counts;
        while (sqlite3_step(statement) == SQLITE_ROW)
            counts[sqlite3_column_int64(statement, 0)] = sqlite3_column_int64(statement, 1);
        // A statement left open would keep sqlite3_close from closing the database.
        sqlite3_finalize(statement);
        return counts;
    }

    // A companion owned twice appears once, which is enough to tell whether it is owned.
    std::set<long long> companionsOwned() {
        std::set<long long> owned;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT companion_id FROM user_companion;", -1, &statement, nullptr) != SQLITE_OK)
            return owned;
        while (sqlite3_step(statement) == SQLITE_ROW) owned.insert(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
        return owned;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

// Only stores the paths; the files are read when run() is called.
ContentCheck::ContentCheck(std::vector<std::filesystem::path> dataFolders, std::filesystem::path playerSchema)
    : folders_(std::move(dataFolders)), playerSchema_(std::move(playerSchema)) {}

// Gives the id with its quoted name, or "item 12 (not in Item)" for an unknown id 12. It depends
// on names_, so run() must have read Item first.
std::string ContentCheck::itemName(long long id) const {
    auto it = names_.find(id);
    return "item " + std::to_string(id) + (it == names_.end() ? " (not in Item)" : " \"" + it->second + "\"");
}

// Rebuilds a new player's belongings: the schema goes first because the statements need its
// tables, then update_sql runs in id order, and the results are read out before the database is
// closed on return.
void ContentCheck::readStartingStock() {
    ScratchDatabase db;
    std::string error;
    if (!db.exec(readFile(playerSchema_), error)) throw SourceError(playerSchema_.string(), 0, error);
    std::vector<TableRow> updates = loadTableRows(folders_, "update_sql");
    // The id decides the order of the statements, not the order of loading; rows with equal ids
    // stay as loaded.
    std::stable_sort(updates.begin(), updates.end(),
                     [](const TableRow& a, const TableRow& b) { return a.integer("id") < b.integer("id"); });
    // A new player's record starts at version 1: every later statement runs on the first start.
    for (const TableRow& row : updates)
        if (row.integer("version") > 1 && !db.exec(row.get("sql"), error))
            throw SourceError(row.file, row.line, "update_sql statement fails: " + error);
    start_ = db.countsPerItem();
    startCompanions_ = db.companionsOwned();
}

// True when at least one recipe for the compound and every material it uses are in sourced_. It
// judges sourced_ as it stands, so a false can turn true in a later pass of collectSources.
// Amounts play no part.
bool ContentCheck::compoundReachable(const TableRow& compound) const {
    auto recipes = recipesOf_.find(compound.integer("id"));
    if (recipes == recipesOf_.end()) return false;
    bool known = false;
    for (long long recipe : recipes->second) known = known || sourced_.count(recipe) > 0;
    if (!known) return false;
    for (int i = 1; i <= kMaterialSlots; ++i) {
        const long long material = compound.integer("m_id" + std::to_string(i));
        // An m_id of 0 marks an unused slot.
        if (material != 0 && !sourced_.count(material)) return false;
    }
    return true;
}

void ContentCheck::collectSources() {
    for (const auto& [item, count] : start_)
        if (count > 0) sourced_.insert(item);

    // Gathered before the shop items are read, because a reward can open a locked one.
    std::set<long long> openedShopRows;
    for (const char* table : {"mission_reward", "enemy_reward"})
        for (const TableRow& row : loadTableRows(folders_, table)) {
            if (row.get("type") == "item") sourced_.insert(row.integer("value1"));
            if (row.get("type") == "shop_item_ext") openedShopRows.insert(row.integer("value1"));
        }
    // A shop in a city that is still closed sells nothing to anyone.
    std::set<long long> closedCities, closedShops;
    for (const TableRow& row : loadTableRows(folders_, "city"))
        if (row.integer("lock") != 0) closedCities.insert(row.integer("id"));
    for (const TableRow& row : loadTableRows(folders_, "city_shop"))
        if (closedCities.count(row.integer("city_id"))) closedShops.insert(row.integer("id"));
    // A row is a source when it is unlocked or opened by a reward, and its shop is not in a closed
    // city. A reward does not make up for a closed city.
    for (const TableRow& row : loadTableRows(folders_, "City_Shop_Item"))
        if ((row.integer("lock") == 0 || openedShopRows.count(row.integer("id"))) &&
            !closedShops.count(row.integer("city_shop_id")))
            sourced_.insert(row.integer("item_id"));
    for (const TableRow& row : loadTableRows(folders_, "area_item_reward"))
        sourced_.insert(row.integer("item_id"));

    // Results of compounds a player can reach are sources too; one compound may open the next.
    for (bool grew = true; grew;) {
        // Repeats until a pass adds nothing. Say compound A needs item 10 and is listed before B,
        // which makes 10 from the stock: the first pass adds only 10, the second adds A's result,
        // and the third adds nothing and ends the loop.
        grew = false;
        // Skipping results already in sourced_ is what lets the loop end: otherwise a reachable
        // compound would set grew on every pass.
        for (const TableRow& compound : compounds_)
            if (!sourced_.count(compound.integer("r_id")) && compoundReachable(compound)) {
                sourced_.insert(compound.integer("r_id"));
                grew = true;
            }
    }
}

std::vector<std::string> ContentCheck::run() {
    std::vector<std::string> problems;
    for (const TableRow& row : loadTableRows(folders_, "Item")) names_[row.integer("id")] = row.get("name");
    compounds_ = loadTableRows(folders_, "Compound");
    for (const TableRow& row : loadTableRows(folders_, "Recipe"))
        recipesOf_[row.integer("compound_id")].push_back(row.integer("item_id"));
    // The stock must be known before collectSources, which starts from it and then uses compounds_
    // and recipesOf_ as filled above.
    readStartingStock();
    collectSources();

    // Each compound is tested, even one whose recipe the player cannot get.
    for (const TableRow& compound : compounds_)
        for (int i = 1; i <= kMaterialSlots; ++i) {
            const long long material = compound.integer("m_id" + std::to_string(i));
            if (material != 0 && !sourced_.count(material))
                problems.push_back(where(compound) + "compound " + compound.get("id") + " needs " +
                                   itemName(material) +
                                   ", which no shop, reward, starting stock or reachable compound supplies");
        }
    for (const TableRow& item : loadTableRows(folders_, "Item"))
        if (item.get("type") == "compound_item" && !sourced_.count(item.integer("id")))
            problems.push_back(where(item) + "the additive " + itemName(item.integer("id")) +
                               " has no source a player can reach");

    // Known at the start: a recipe of the compound is in the starting stock.
    for (const TableRow& compound : compounds_) {
        auto recipes = recipesOf_.find(compound.integer("id"));
        bool known = false;
        if (recipes != recipesOf_.end())
            for (long long recipe : recipes->second) known = known || start_.count(recipe) > 0;
        if (!known) continue;
        for (int i = 1; i <= kMaterialSlots; ++i) {
            const long long material = compound.integer("m_id" + std::to_string(i));
            const long long need = compound.integer("m_val" + std::to_string(i));
            // A stock of 2 against a need of 3 is reported as "2 of 3"; a material the player does
            // not start with counts as 0.
            auto owned = start_.find(material);
            const long long have = owned == start_.end() ? 0 : owned->second;
            if (material != 0 && have < need)
                problems.push_back(
                    where(compound) + "compound " + compound.get("id") +
                    " is known from the start but cannot be made once from the starting stock: " +
                    itemName(material) + " " + std::to_string(have) + " of " + std::to_string(need));
        }
    }
    // A mission asks only for what the player can come by.
    for (const TableRow& order : loadTableRows(folders_, "mission_order"))
        if (order.get("type") == "item" && !sourced_.count(order.integer("value1")))
            problems.push_back(where(order) + "mission " + order.get("mission_id") + " asks for " +
                               itemName(order.integer("value1")) +
                               ", which no shop, reward, starting stock or reachable compound supplies");
    // The returned list is thrown away after the loop, so its strings can be moved out instead of
    // copied.
    for (std::string& problem : checkAdventure(folders_, startCompanions_)) problems.push_back(std::move(problem));
    for (std::string& problem : checkBoards(folders_)) problems.push_back(std::move(problem));
    checkShop(problems);
    for (std::string& problem : checkCityShops(folders_)) problems.push_back(std::move(problem));
    checkBattle(problems);
    return problems;
}

// Checks the player's own shop: its levels, the room on display, and whether a new player has
// something to sell. The last part reads start_, so this must run after readStartingStock. Data
// without shop_level rows is left alone.
void ContentCheck::checkShop(std::vector<std::string>& problems) const {
    const std::vector<TableRow> levels = loadTableRows(folders_, "shop_level");
    if (levels.empty()) return;
    // The player's shop starts at level 1 and rises one level at a time.
    std::set<long long> present;
    for (const TableRow& level : levels) present.insert(level.integer("level"));
    // With n rows, levels 1 to n must all be present. Levels 1, 2, 4 are three rows, so 3 is
    // looked for and reported, while 4 lies past the count and is not asked about.
    for (long long level = 1; level <= static_cast<long long>(levels.size()); ++level)
        if (!present.count(level))
            problems.push_back(where(levels.front()) + "shop level " + std::to_string(level) +
                               " is missing: the shop levels must run from 1 without a gap");
    for (const TableRow& level : levels)
        if (level.integer("sell_item_num") < 1)
            problems.push_back(where(level) + "shop level " + level.get("level") + " has no room on display");
    // The first shop lessons put an item on display and stock it from what the player holds.
    bool sellable = false;
    // One item is enough, but its stock, price and sell time must all be above 0.
    for (const TableRow& item : loadTableRows(folders_, "Item")) {
        auto owned = start_.find(item.integer("id"));
        if (owned != start_.end() && owned->second > 0 && item.integer("my_shop_price") > 0 &&
            item.integer("sell_time") > 0)
            sellable = true;
    }
    // What is lacking has no row of its own, so the line points at the first shop_level row.
    if (!sellable)
        problems.push_back(where(levels.front()) +
                           "the starting stock holds nothing the shop can sell (an item with my_shop_price and "
                           "sell_time above 0)");
}

}  // namespace content
