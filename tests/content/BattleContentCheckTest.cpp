// The battle part of the content check on a small fighting world: each broken row is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ContentWorld.h"
#include "TestPaths.h"

namespace {

// Column order for reading the equipment rows below. The last column lists the wearers' character
// ids with a comma on both sides of each id, as in ",1,2,"; the case that writes "1,2" must be
// refused.
const char* kEquipmentHeader = "id\titem_id\tcategory\ttype\tatk_type\tatk\tdef\tnone\tfire\tallow_chara\n";

// The player and one companion with growth rows, a sword sold in a shop, a potion in the starting
// stock, one skill and one enemy in a party.
std::map<std::string, std::string> fightingWorld() {
    // An SQL expression, not a number: it is pasted into the INSERT text and gives the current
    // Unix time when SQLite runs that statement.
    const std::string now = "CAST(strftime('%s','now') AS INTEGER)";
    // This world must pass on its own, so each piece of equipment has a source: item 10 through an
    // unlocked shop row, item 11 through the starting stock. Character 7 has no growth row, which
    // is fine until a case makes it a companion. Zeros in the second and third enemy columns leave
    // those places empty. The reward ids 1, 2 and 8 leave 3 to 7 free for the broken rows, and the
    // probabilities 1 and 100 are accepted values at the ends of the range.
    return {
        {"Item.tsv", "id\tname\ttype\tcategory\n10\tSword\tequipment\tweapon\n11\tPotion\titem\tother\n"},
        {"City_Shop_Item.tsv",
         "id\tcity_shop_id\titem_id\tprice\tfirst_num\tnext_num\tnum_"
         "random\tquality\tlock\n1\t1\t10\t10\t1\t0\t0\t50\t0\n"},
        {"update_sql.tsv",
         "id\tversion\tsql\n1\t2\tINSERT INTO user_item (user_id, item_id, quality, created_at, "
         "updated_at) VALUES (1, 11, 50, " +
             now + ", " + now + ");\n"},
        {"equipment.tsv", std::string(kEquipmentHeader) + "1\t10\tweapon\tatk\tnormal\t5\t0\t1\t0\t,1,2,\n"
                                                          "2\t11\titem\theal\t\t0\t0\t0\t0\t,1,2,\n"},
        {"Chara.tsv", "id\tname\n1\tHero\n2\tFriend\n7\tStranger\n"},
        {"Companion.tsv", "id\tchara_id\n1\t2\n"},
        {"battle_status.tsv", "id\tchara_id\tbase_hp\tmax_hp\n1\t1\t10\t100\n2\t2\t12\t120\n"},
        {"skill.tsv", "id\tchara_id\tlevel\tname\ttype\ttarget\n1\t1\t1\tHit\tdamage\t1\n"},
        {"enemy.tsv", "id\tname\thp\tatk_type\tsprite_name\n1\tSlime\t20\tnormal\tslime\n"},
        {"enemy_party.tsv", "id\tenemy_id1\tenemy_id2\tenemy_id3\ttype\n1\t1\t0\t0\t\n"},
        {"enemy_reward.tsv",
         "id\tenemy_id\tprobability\ttype\tvalue1\tvalue2\tvalue3\n1\t1\t100\titem\t11\t1\t50\n"
         "2\t1\t1\tmagic_item\t1\t0\t0\n8\t1\t10\tcompanion\t1\t1\t0\n"},
    };
}

// Appends broken rows to the fighting world and expects a message for each fault. Several cases
// hold more than one fault and expect all their messages from a single run, so a check that
// stopped at the first one would fail here. The unchanged world comes first: if it did not pass,
// the failures after it would prove little.
TEST(BattleContentCheck, NamesEveryRowABattleCouldNotUse) {
    using Case = contenttest::WorldCase;
    const std::vector<Case> cases = {
        {"the fighting world", {}, {}},
        {"equipment nobody can get",
         {{"Item.tsv", "12\tShield\tequipment\tweapon\n"},
          {"equipment.tsv", "3\t12\tshield\tdef\tnormal\t0\t3\t1\t1\t,1,\n"}},
         {"equipment.tsv:4: the equipment item 12 \"Shield\" has no source"}},
        {"equipment of an item that does not exist",
         {{"equipment.tsv", "3\t99\tshield\tdef\tnormal\t0\t3\t1\t1\t,1,\n"}},
         {"equipment names item 99 (not in Item)"}},
        {"an unknown slot, a kind that does nothing there and a weapon of no attack type",
         {{"equipment.tsv",
           "3\t10\tbelt\tdef\tnormal\t0\t1\t1\t1\t,1,\n4\t10\titem\tatk\t\t0\t0\t0\t0\t,1,\n"
           "5\t10\tweapon\tatk\tfist\t1\t0\t1\t0\t,1,\n"}},
         {"slot \"belt\" is not a slot", "type \"atk\" does nothing in slot \"item\"",
          "weapon attack type \"fist\" is neither normal nor magic"}},
        {"wearers not between commas",
         {{"equipment.tsv", "3\t10\tweapon\tatk\tnormal\t1\t0\t1\t0\t1,2\n"}},
         {"equipment.tsv:4: allow_chara must list the wearers between commas"}},
        {"a companion without growth",
         {{"Companion.tsv", "2\t7\n"}},
         {"Companion.tsv:3: companion 2 (character 7) has no battle_status row"}},
        {"skills that never end or are never learned",
         {{"skill.tsv", "2\t1\t1\tOdd\tdamage\t2\n3\t1\t1\tDance\tdance\t0\n4\t1\t101\tLate\theal\t0\n"}},
         {"skill.tsv:3: a damage skill targets 1 (one enemy) or 3 (all), not 2",
          "skill type \"dance\" does nothing", "skill 4 is learned at a level no one reaches"}},
        {"an enemy without HP, attack type or picture, and a party naming a missing enemy",
         {{"enemy.tsv", "2\tHusk\t0\tkick\t\n"}, {"enemy_party.tsv", "2\t1\t9\t0\tboss\n3\t0\t1\t0\t\n"}},
         {"enemy 2 has no HP", "enemy attack type \"kick\"", "enemy 2 has no picture",
          "enemy party 2 names enemy 9", "enemy party 3 names enemy 0"}},
        {"drops of a missing enemy, of no chance or certainty beyond 100, of no kind or no item",
         {{"enemy_reward.tsv", "3\t9\t50\tmoney\t10\t0\t0\n4\t1\t0\tmoney\t10\t0\t0\n"
                               "5\t1\t101\tmoney\t10\t0\t0\n6\t1\t50\tgold\t10\t0\t0\n"
                               "7\t1\t50\titem\t99\t1\t50\n"}},
         {"enemy_reward.tsv:5: enemy reward 3 belongs to enemy 9", "enemy reward 4 drops with probability 0",
          "enemy reward 5 drops with probability 101", "enemy reward kind \"gold\" gives nothing",
          "enemy_reward.tsv:9: enemy reward names item 99"}},
    };
    // One folder serves the whole list, since the helper gives each case its own numbered data
    // folder inside it.
    const testsupport::TempDir dir("battle-content-check");
    contenttest::expectContentCheck(dir.path(), fightingWorld(), cases);
}

}  // namespace
