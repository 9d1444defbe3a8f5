// The content check on a small world with boards: each case breaks one thing that would leave a
// board that cannot be walked to its goal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ProcessRun.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Thirteen tab-separated columns; each row below must give its values in this order.
const char* kStepHeader =
    "id\tarea_id\tstep_id\tstep_type\tx\ty\tevent_id\tnormal_probability\trare_probability\tenemy_probability\t"
    "enemy_group_id\tnormal_num\trare_num\n";

// The header ends with a line break, so the rows follow directly, and each row has to bring its
// own.
std::string steps(const std::string& rows) { return kStepHeader + rows; }

// A board the check accepts: start, an ordinary step, an enemy and the goal. The goal's weights
// add up to 70 + 30 = 100, which leaves no room for an empty draw; the ordinary step may stay
// empty.
const char* kSoundSteps =
    "1\t1\t1\tstart\t40\t120\t0\t0\t0\t0\t0\t1\t1\n"
    "2\t1\t2\tstep\t100\t120\t0\t50\t10\t20\t1\t1\t1\n"
    "3\t1\t3\tenemy\t160\t120\t0\t0\t0\t0\t1\t1\t1\n"
    "4\t1\t4\tgoal\t220\t120\t0\t70\t30\t0\t0\t1\t1\n";

// One dungeon with one area and its board, one enemy party, finds of every type.
std::map<std::string, std::string> boardWorld() {
    // File names mapped to their whole text. The rows lean on each other: the steps name enemy
    // group 1, area_enemy.tsv leads from it to party 11, and that party holds enemy 1. Changing an
    // id here means following it through the other files.
    return {
        {"Level.tsv", "id\tlevel\texp\ttotal_exp\tpower\n1\t1\t25\t0\t10\n"},
        {"city.tsv", "id\tname\tlock\n1\tTown\t0\n"},
        {"dungeon.tsv", "id\tname\n1\tWood\n"},
        {"area.tsv", "id\tdungeon_id\tarea_index\tname\tpower\n1\t1\t1\tEdge\t5\n"},
        {"map_object.tsv", "id\tname\ttype\tvalue\tlock\n1\tTown\tcity\t1\t0\n5\tWood\tdungeon\t1\t0\n"},
        {"Chara.tsv", "id\tname\n1\tHero\n2\tFriend\n"},
        {"Companion.tsv", "id\tchara_id\tprice\n1\t2\t10\n"},
        {"battle_status.tsv", "id\tchara_id\tbase_hp\tmax_hp\n1\t1\t10\t100\n2\t2\t12\t120\n"},
        {"update_sql.tsv",
         "id\tversion\tsql\n1\t2\tINSERT INTO user_companion (companion_id, user_id, level, exp, in_adventure, "
         "dungeon_id, area_id, created_at, updated_at) VALUES (1, 1, 1, 0, 0, 0, 0, 0, 0);\n"},
        {"Item.tsv", "id\tname\ttype\tcategory\tsub_category\n1\tLeaf\titem\tmaterial\therb\n"},
        {"enemy.tsv", "id\tname\thp\tatk_type\tsprite_name\n1\tSlime\t10\tnormal\tslime\n"},
        {"enemy_party.tsv", "id\tenemy_id1\tenemy_id2\tenemy_id3\ttype\n11\t1\t0\t0\t\n"},
        {"area_enemy.tsv", "id\tenemy_group_id\tenemy_party_id\tprobability\n1\t1\t11\t100\n"},
        {"area_item_reward.tsv",
         "id\tarea_id\titem_id\ttype\tnum\tquality\tprobability\tis_first\n1\t1\t1\tnormal\t1\t30\t50\t0\n"
         "2\t1\t1\trare\t1\t50\t50\t0\n3\t1\t1\tgoal\t2\t50\t50\t0\n"},
        {"area_step.tsv", steps(kSoundSteps)},
    };
}

TEST(BoardContentCheck, NamesWhatLeavesABoardThatCannotBeWalked) {
    struct Case {
        std::string name;
        // Whole files by name; a replacement has to repeat the sound rows it wants to keep.
        std::map<std::string, std::string> replaced;
        std::string problem;  // part of the expected message; empty: it passes
    };
    // The first case proves the base world passes, so a later failure comes from the replaced
    // file. The goal that can draw empty has weights 50 + 20 = 70, leaving 30 for nothing. The
    // group without a party still has its row, but with probability 0 there is nothing to pick.
    const std::vector<Case> cases = {
        {"the sound world", {}, ""},
        {"an area without steps",
         {{"area.tsv", "id\tdungeon_id\tarea_index\tname\tpower\n1\t1\t1\tEdge\t5\n2\t1\t2\tGrove\t5\n"}},
         "area 2 has no steps"},
        {"a goal that can draw empty",
         {{"area_step.tsv", steps("1\t1\t1\tstart\t0\t0\t0\t0\t0\t0\t0\t1\t1\n2\t1\t2\tenemy\t0\t0\t0\t0\t0\t0\t1\t1\t1\n"
                                  "3\t1\t3\tgoal\t0\t0\t0\t50\t20\t0\t0\t1\t1\n")}},
         "can draw empty"},
        {"a board that ends before its goal",
         {{"area_step.tsv", steps("1\t1\t1\tstart\t0\t0\t0\t0\t0\t0\t0\t1\t1\n2\t1\t2\tenemy\t0\t0\t0\t0\t0\t0\t1\t1\t1\n")}},
         "is not \"goal\""},
        {"no enemy step",
         {{"area_step.tsv", steps("1\t1\t1\tstart\t0\t0\t0\t0\t0\t0\t0\t1\t1\n3\t1\t3\tgoal\t0\t0\t0\t70\t30\t0\t0\t1\t1\n")}},
         "has no enemy step"},
        {"an enemy group without a party", {{"area_enemy.tsv", "id\tenemy_group_id\tenemy_party_id\tprobability\n1\t1\t11\t0\n"}},
         "enemy group 1 has no party to pick"},
        {"a group naming a missing party", {{"area_enemy.tsv", "id\tenemy_group_id\tenemy_party_id\tprobability\n1\t1\t12\t100\n"}},
         "names enemy party 12, which does not exist"},
        {"a find of an unknown item",
         {{"area_item_reward.tsv", "id\tarea_id\titem_id\ttype\tnum\tquality\tprobability\tis_first\n1\t1\t9\tnormal\t1\t30\t50\t0\n"
                                   "2\t1\t1\trare\t1\t50\t50\t0\n3\t1\t1\tgoal\t2\t50\t50\t0\n"}},
         "names item 9, which does not exist"},
        {"a goal with no goal finds",
         {{"area_item_reward.tsv", "id\tarea_id\titem_id\ttype\tnum\tquality\tprobability\tis_first\n1\t1\t1\tnormal\t1\t30\t50\t0\n"
                                   "2\t1\t1\trare\t1\t50\t50\t0\n"}},
         "find \"goal\" items but no such find"},
    };
    const testsupport::TempDir dir("board-content-check");
    // Numbers the data folders data1, data2 and so on, so no case reads files written by an
    // earlier one.
    int runs = 0;
    for (const Case& c : cases) {
        // Adds the case's name to any failure reported within this round.
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> files = boardWorld();
        // Overwrites the entry of that name. A misspelled name would add a further file and leave
        // the world sound, and the case would then fail on its status.
        for (const auto& [name, text] : c.replaced) files[name] = text;
        const fs::path data = dir.path() / ("data" + std::to_string(++runs));
        fs::create_directories(data);
        // The temporary stream closes at the end of the statement, so each file is fully written
        // before the check starts.
        for (const auto& [name, text] : files) std::ofstream(data / name) << text;
        // Runs the built program itself, so content-check has to be built before this test runs.
        // The player schema is the real one from the source tree.
        const testsupport::ProcessRun run = testsupport::ProcessRun::run(
            {(testsupport::binaryDir() / "tools/content-check/content-check").string(), "--data", data.string(),
             "--player-schema", (testsupport::sourceDir() / "content/player/schema.sql").string()},
            dir.path() / "errors.txt");
        if (c.problem.empty()) {
            EXPECT_EQ(run.status, 0) << run.output;
        } else {
            // Exactly 1 is expected, so a crash or another exit status does not pass for a
            // reported problem.
            EXPECT_EQ(run.status, 1) << run.output;
            // Looks for a part of the message, which leaves the wording around it free to change.
            EXPECT_NE(run.output.find(c.problem), std::string::npos) << run.output;
        }
    }
}

}  // namespace
