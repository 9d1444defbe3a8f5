// The content check on small worlds: each case breaks one thing a player needs to set out.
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

// One town, one open dungeon with two areas, one companion owned from the start.
std::map<std::string, std::string> soundWorld() {
    // The numbers are chosen so that small changes break a rule. Level 1 holds 10 power and the
    // first area costs 5; level 2 holds 20 and the second area costs 15. Companion 1 points to
    // character 2, and the update_sql row gives that companion to the player.
    return {
        {"Level.tsv", "id\tlevel\texp\ttotal_exp\tpower\n1\t1\t25\t0\t10\n2\t2\t60\t25\t20\n"},
        {"city.tsv", "id\tname\tlock\n1\tTown\t0\n"},
        {"dungeon.tsv", "id\tname\n1\tWood\n"},
        {"area.tsv", "id\tdungeon_id\tarea_index\tname\tpower\n1\t1\t1\tEdge\t5\n2\t1\t2\tGrove\t15\n"},
        {"map_object.tsv", "id\tname\ttype\tvalue\tlock\n1\tTown\tcity\t1\t0\n5\tWood\tdungeon\t1\t0\n"},
        {"Chara.tsv", "id\tname\n1\tHero\n2\tFriend\n"},
        {"Companion.tsv", "id\tchara_id\tprice\n1\t2\t10\n"},
        {"battle_status.tsv", "id\tchara_id\tbase_hp\tmax_hp\n1\t1\t10\t100\n2\t2\t12\t120\n"},
        {"update_sql.tsv",
         "id\tversion\tsql\n1\t2\tINSERT INTO user_companion (companion_id, user_id, level, exp, in_adventure, "
         "dungeon_id, area_id, created_at, updated_at) VALUES (1, 1, 1, 0, 0, 0, 0, 0, 0);\n"},
    };
}

// Runs the real content-check program on one data folder per case and compares its exit status and
// its message.
TEST(AdventureContentCheck, NamesWhatKeepsAPlayerFromSettingOut) {
    struct Case {
        std::string name;
        std::map<std::string, std::string> replaced;  // whole files of the sound world replaced
        std::string problem;                          // part of the expected message; empty: it passes
    };
    // Each case changes just enough to fail. Character 9 does not exist; area indexes 1 and 3
    // leave out 2; a first area at 11 is one above level 1's 10; an area at 21 is one above the
    // highest level's 20; place 6 leads to dungeon 2 where only 1 exists. In the last case
    // companion 2 is added, but the start gives only companion 1 and the one reward is money.
    const std::vector<Case> cases = {
        {"the sound world", {}, ""},
        {"no companion at the start", {{"update_sql.tsv", "id\tversion\tsql\n"}}, "owns no companion"},
        {"a companion without its character", {{"Companion.tsv", "id\tchara_id\tprice\n1\t9\t10\n"}},
         "which is not in Chara"},
        {"a gap in the area indexes",
         {{"area.tsv", "id\tdungeon_id\tarea_index\tname\tpower\n1\t1\t1\tEdge\t5\n2\t1\t3\tGrove\t15\n"}},
         "no area with index 2"},
        {"a first area dearer than level 1 holds",
         {{"area.tsv", "id\tdungeon_id\tarea_index\tname\tpower\n1\t1\t1\tEdge\t11\n"}}, "more than level 1 holds"},
        {"an area dearer than any level",
         {{"area.tsv", "id\tdungeon_id\tarea_index\tname\tpower\n1\t1\t1\tEdge\t5\n2\t1\t2\tGrove\t21\n"}},
         "more than any level holds"},
        {"a place leading to a missing dungeon",
         {{"map_object.tsv", "id\tname\ttype\tvalue\tlock\n1\tTown\tcity\t1\t0\n6\tCave\tdungeon\t2\t0\n"}},
         "which is not in dungeon"},
        {"a companion no reward gives once rewards exist",
         {{"Companion.tsv", "id\tchara_id\tprice\n1\t2\t10\n2\t2\t20\n"},
          {"mission_reward.tsv", "id\tmission_id\ttype\tvalue1\tvalue2\tvalue3\n1\t1\tmoney\t10\t0\t0\n"}},
         "companion 2 is neither owned at the start nor given by any reward"},
    };
    const testsupport::TempDir dir("adventure-content-check");
    int runs = 0;
    for (const Case& c : cases) {
        // Puts the case's name into failure messages, which would otherwise look alike for all
        // rounds of the loop.
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> files = soundWorld();
        // Replaces a table of the sound world by file name, or adds one it lacks, such as
        // mission_reward.tsv.
        for (const auto& [name, text] : c.replaced) files[name] = text;
        // A fresh numbered folder per case, data1, data2 and so on, keeps a file added by one case
        // from being read in the next.
        const fs::path data = dir.path() / ("data" + std::to_string(++runs));
        fs::create_directories(data);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the program starts.
        for (const auto& [name, text] : files) std::ofstream(data / name) << text;
        const testsupport::ProcessRun run = testsupport::ProcessRun::run(
            {(testsupport::binaryDir() / "tools/content-check/content-check").string(), "--data", data.string(),
             "--player-schema", (testsupport::sourceDir() / "content/player/schema.sql").string()},
            dir.path() / "errors.txt");
        if (c.problem.empty()) {
            EXPECT_EQ(run.status, 0) << run.output;
        } else {
            // The status must be exactly 1, so a crash or a failed start with another status does
            // not count as a found problem. The message is checked too, because a case could fail
            // for a different reason than the one it is meant to show.
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_NE(run.output.find(c.problem), std::string::npos) << run.output;
        }
    }
}

}  // namespace
