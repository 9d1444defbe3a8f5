/*
 * Checks the tables that fighting draws on: equipment, growth rows, skills, enemies, their rewards
 * and their parties. checkBattle appends to the caller's list and goes on after a problem. It
 * reads the item names and reachable items that run() puts in names_ and sourced_, so it must come
 * after they are filled; called earlier, it would report every equipment row as naming an unknown
 * item. Enemy ids are collected before the rewards and parties, because both are looked up in
 * them.
 */
#include "ContentCheck.h"

#include <filesystem>
#include <set>
#include <string>

namespace content {

namespace {

std::string where(const TableRow& row) {
    return row.file + ":" + std::to_string(row.line) + ": ";
}

// A value passes only if it is in its set here, so a new slot, attack type, skill type or reward
// kind has to be added before data can use it.
const std::set<std::string> kSlots = {"weapon", "shield", "head",     "armor",
                                      "arm",    "shoes",  "ornament", "item"};
const std::set<std::string> kAttackTypes = {"normal", "magic"};
const std::set<std::string> kSkillTypes = {"damage", "boost", "eboost", "heal", "recover", "cut"};
const std::set<std::string> kRewardKinds = {"item",          "money",       "companion",  "fairy",     "shop_ext",
                                            "shop_item_ext", "city_object", "map_object", "magic_item"};

/// The effect documents beside a data folder of the content tree ("content/master/data" →
/// "content/layouts/alchemy/battle/effect"); empty for a folder outside such a tree.
std::filesystem::path effectFolder(const std::filesystem::path& dataFolder) {
    // Two steps up from the data folder: "content/master/data" gives "content", then "layouts" is
    // added. The path must not end in a slash, since that would use up one of the steps.
    const std::filesystem::path layouts = dataFolder.parent_path().parent_path() / "layouts";
    // Only "layouts" itself has to exist. A tree without the effect folder below it still returns
    // a path, so its missing documents are reported.
    if (!std::filesystem::is_directory(layouts)) return {};
    return layouts / "alchemy" / "battle" / "effect";
}

}  // namespace

void ContentCheck::checkBattle(std::vector<std::string>& problems) const {
    for (const TableRow& row : loadTableRows(folders_, "equipment")) {
        const long long item = row.integer("item_id");
        const std::string slot = row.get("category");
        const std::string type = row.get("type");
        // An item missing from Item is reported only as that; whether it has a source is asked of
        // known items.
        if (!names_.count(item))
            problems.push_back(where(row) + "equipment names " + itemName(item));
        else if (!sourced_.count(item))
            problems.push_back(where(row) + "the equipment " + itemName(item) +
                               " has no source a player can reach");
        if (!kSlots.count(slot))
            problems.push_back(where(row) + "equipment slot \"" + slot + "\" is not a slot");
        // The battle item slot holds what heals; every other slot counts for attack or defence.
        const bool itemSlot = slot == "item";
        // Reads as: in the item slot anything but "heal" is wrong, elsewhere anything but "atk" or
        // "def". A weapon of type "heal" and an item of type "atk" are both reported.
        if (itemSlot ? type != "heal" : type != "atk" && type != "def")
            problems.push_back(where(row) + "equipment type \"" + type + "\" does nothing in slot \"" + slot +
                               "\"");
        if (slot == "weapon" && !kAttackTypes.count(row.get("atk_type")))
            problems.push_back(where(row) + "weapon attack type \"" + row.get("atk_type") +
                               "\" is neither normal nor magic");
        // The empty test comes first because front() and back() are undefined on an empty string.
        // With commas at both ends, a search for ",1," cannot hit 11.
        if (row.get("allow_chara").empty() || row.get("allow_chara").front() != ',' ||
            row.get("allow_chara").back() != ',')
            problems.push_back(where(row) + "allow_chara must list the wearers between commas (\",1,2,\")");
    }

    std::set<long long> grown;
    for (const TableRow& row : loadTableRows(folders_, "battle_status"))
        grown.insert(row.integer("chara_id"));
    for (const TableRow& row : loadTableRows(folders_, "Companion")) {
        // Growth rows are keyed by character, so the companion is matched by its chara_id and not
        // by its own id.
        if (!grown.count(row.integer("chara_id")))
            problems.push_back(where(row) + "companion " + row.get("id") + " (character " +
                               row.get("chara_id") + ") has no battle_status row to fight with");
    }
    // Data without any fighting (an alchemy-only world) needs no growth rows.
    const bool fights = !grown.empty() || !loadTableRows(folders_, "enemy").empty() ||
                        !loadTableRows(folders_, "Companion").empty();
    // A single growth, enemy or companion row is enough to require character 1.
    if (fights && !grown.count(1)) problems.push_back("battle_status: the player's character 1 has no row");

    for (const TableRow& row : loadTableRows(folders_, "skill")) {
        const std::string type = row.get("type");
        if (!kSkillTypes.count(type))
            problems.push_back(where(row) + "skill type \"" + type + "\" does nothing");
        if (type == "damage" && row.integer("target") != 1 && row.integer("target") != 3)
            problems.push_back(where(row) + "a damage skill targets 1 (one enemy) or 3 (all), not " +
                               row.get("target"));
        if (row.integer("level") < 1 || row.integer("level") > 100)
            problems.push_back(where(row) + "skill " + row.get("id") +
                               " is learned at a level no one reaches");
        // An effect without its document would end the skill at once, unseen.
        const std::string effect = row.get("effect");
        if (!effect.empty() && effect != "none")
            for (const std::filesystem::path& folder : folders_) {
                // Each data folder inside a content tree is asked separately: effect "fire" needs
                // "fire.json" in the effect folder belonging to each of them, and a missing one
                // gives a line per folder.
                const std::filesystem::path effects = effectFolder(folder);
                if (!effects.empty() && !std::filesystem::exists(effects / (effect + ".json")))
                    problems.push_back(where(row) + "skill effect \"" + effect + "\" has no layout battle/effect/" +
                                       effect);
            }
    }

    std::set<long long> enemies;
    for (const TableRow& row : loadTableRows(folders_, "enemy")) {
        enemies.insert(row.integer("id"));
        if (row.integer("hp") <= 0) problems.push_back(where(row) + "enemy " + row.get("id") + " has no HP");
        if (!kAttackTypes.count(row.get("atk_type")))
            problems.push_back(where(row) + "enemy attack type \"" + row.get("atk_type") +
                               "\" is neither normal nor magic");
        if (row.get("sprite_name").empty())
            problems.push_back(where(row) + "enemy " + row.get("id") + " has no picture");
    }
    for (const TableRow& row : loadTableRows(folders_, "enemy_reward")) {
        if (!enemies.count(row.integer("enemy_id")))
            problems.push_back(where(row) + "enemy reward " + row.get("id") + " belongs to enemy " +
                               row.get("enemy_id") + ", which does not exist");
        const long long p = row.integer("probability");
        if (p < 1 || p > 100)
            problems.push_back(where(row) + "enemy reward " + row.get("id") + " drops with probability " +
                               row.get("probability") + ", not 1 to 100");
        // An item reward is held only against names_: the reward itself makes the item reachable,
        // since collectSources counts it as a source.
        if (!kRewardKinds.count(row.get("type")))
            problems.push_back(where(row) + "enemy reward kind \"" + row.get("type") + "\" gives nothing");
        else if (row.get("type") == "item" && !names_.count(row.integer("value1")))
            problems.push_back(where(row) + "enemy reward names " + itemName(row.integer("value1")));
    }
    for (const TableRow& row : loadTableRows(folders_, "enemy_party"))
        for (const char* place : {"enemy_id1", "enemy_id2", "enemy_id3"}) {
            const long long id = row.integer(place);
            // The first place must name an enemy, while 0 leaves the second or third empty. For a
            // party of 4, 0, 9 the 4 and the 9 are looked up and the 0 is passed over.
            const bool required = std::string(place) == "enemy_id1";
            if ((required || id != 0) && !enemies.count(id))
                problems.push_back(where(row) + "enemy party " + row.get("id") + " names enemy " +
                                   std::to_string(id) + ", which does not exist");
        }
}

}  // namespace content
