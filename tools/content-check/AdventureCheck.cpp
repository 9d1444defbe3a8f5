/*
 * Cross-checks the tables behind an adventure: areas, dungeons, levels, map objects and
 * companions. checkAdventure first gathers the ids and power limits that later rows are compared
 * with, then goes through the areas, the map objects and the companions in turn. Each mismatch
 * adds one line to the list it returns and the checks go on, so one run can show several problems.
 */
#include "AdventureCheck.h"

#include <algorithm>
#include <map>

#include "TableRows.h"

namespace content {

namespace {

std::string where(const TableRow& row) { return row.file + ":" + std::to_string(row.line) + ": "; }

std::set<long long> ids(const std::vector<TableRow>& rows) {
    std::set<long long> out;
    for (const TableRow& row : rows) out.insert(row.integer("id"));
    return out;
}

}  // namespace

std::vector<std::string> checkAdventure(const std::vector<std::filesystem::path>& folders,
                                        const std::set<long long>& startingCompanions) {
    std::vector<std::string> problems;
    const std::vector<TableRow> areas = loadTableRows(folders, "area");
    const std::set<long long> dungeons = ids(loadTableRows(folders, "dungeon"));
    const std::set<long long> cities = ids(loadTableRows(folders, "city"));
    const std::set<long long> charas = ids(loadTableRows(folders, "Chara"));

    // With no Level rows both stay 0, and any area that costs power is then reported.
    long long firstLevelPower = 0, maxPower = 0;
    for (const TableRow& row : loadTableRows(folders, "Level")) {
        if (row.integer("level") == 1) firstLevelPower = row.integer("power");
        maxPower = std::max(maxPower, row.integer("power"));
    }

    std::map<long long, std::set<long long>> indexesOf;  // dungeon id -> area indexes
    for (const TableRow& area : areas) {
        // The set sorts the indexes and drops duplicates; the gap search below relies on both.
        indexesOf[area.integer("dungeon_id")].insert(area.integer("area_index"));
        if (area.integer("power") > maxPower)
            problems.push_back(where(area) + "area " + area.get("id") + " costs " + area.get("power") +
                               " power, more than any level holds (" + std::to_string(maxPower) + ")");
    }
    // Counts up from 1 while the sorted indexes keep pace. Indexes 1, 2, 4 leave expected at 3,
    // which is not above the size of 3, so index 3 is reported; 1, 2, 3 leave it at 4 and pass.
    // Only the first gap of a dungeon is named.
    for (const auto& [dungeon, indexes] : indexesOf) {
        long long expected = 1;
        for (long long index : indexes) {
            if (index != expected) break;
            ++expected;
        }
        if (expected <= static_cast<long long>(indexes.size()))
            problems.push_back("area: dungeon " + std::to_string(dungeon) + " has no area with index " +
                               std::to_string(expected) + ", so the areas after it are never released");
    }

    bool anyDungeon = false;
    for (const TableRow& object : loadTableRows(folders, "map_object")) {
        // Noted before the branches below, so a dungeon object counts even when its target is
        // missing.
        anyDungeon = anyDungeon || object.get("type") == "dungeon";
        // The object's type decides which table this id belongs to, city or dungeon.
        const long long value = object.integer("value");
        const std::string& type = object.get("type");
        if (type == "city") {
            if (!cities.count(value))
                problems.push_back(where(object) + "map object " + object.get("id") + " leads to city " +
                                   object.get("value") + ", which is not in city");
            continue;
        }
        if (type != "dungeon") {
            problems.push_back(where(object) + "map object " + object.get("id") + " is neither a city nor a dungeon");
            continue;
        }
        if (!dungeons.count(value)) {
            problems.push_back(where(object) + "map object " + object.get("id") + " leads to dungeon " +
                               object.get("value") + ", which is not in dungeon");
            continue;
        }
        // An open dungeon's first area must be payable by a new player's full power.
        for (const TableRow& area : areas)
            if (area.integer("dungeon_id") == value && area.integer("area_index") == 1 && object.integer("lock") == 0 &&
                area.integer("power") > firstLevelPower)
                problems.push_back(where(area) + "area " + area.get("id") + " opens at the start but costs " +
                                   area.get("power") + " power, more than level 1 holds (" +
                                   std::to_string(firstLevelPower) + ")");
    }

    // A world without dungeons (a data set for another feature) needs no party.
    if (anyDungeon && startingCompanions.empty())
        problems.push_back("update_sql: a new player owns no companion, so the first adventure can never set out");
    std::set<long long> rewarded;
    bool anyReward = false;
    for (const char* table : {"mission_reward", "enemy_reward"})
        for (const TableRow& row : loadTableRows(folders, table)) {
            // Set by a reward of any kind: data that has rewards but gives no companion must still
            // account for each of its companions.
            anyReward = true;
            if (row.get("type") == "companion") rewarded.insert(row.integer("value1"));
        }
    for (const TableRow& companion : loadTableRows(folders, "Companion")) {
        if (!charas.count(companion.integer("chara_id")))
            problems.push_back(where(companion) + "companion " + companion.get("id") + " is character " +
                               companion.get("chara_id") + ", which is not in Chara");
        const long long id = companion.integer("id");
        // Either set is enough for a companion to pass. Without any reward rows this question is
        // skipped, while the character check above still applies.
        if (anyReward && !startingCompanions.count(id) && !rewarded.count(id))
            problems.push_back(where(companion) + "companion " + companion.get("id") +
                               " is neither owned at the start nor given by any reward");
    }
    return problems;
}

}  // namespace content
