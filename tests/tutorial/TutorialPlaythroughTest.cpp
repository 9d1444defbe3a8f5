// A new player's tutorial with the real host: each stage is one run of the game on the same data
// folder with scripted taps. A stage starts where the last one stopped, through the title and the
// resume rule, as a player who closed the game would. After each stage the save's tutorial
// records and the screens the game reported are checked; each stage's screenshots stay in
// test-output/tutorial/<stage>/.
//
// Each stage after the first starts at the title, so the resume rule is played at every row the
// tutorial passes through. The stages go as far as the screens of this build; the rest of the
// tutorial comes as new rows of kStages with their own input files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KeyedDatabase.h"
#include "ProcessRun.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

struct Stage {
    const char* name;
    /// tests/tutorial/host/<input>.txt
    const char* input;
    int frames;
    /// Every tutorial step recorded as cleared once the stage has run.
    std::set<int> cleared;
    /// The screen views the game reports during the stage, in this order (others may come between).
    /// The second is where the start tap on the title leads, and nothing may come before it.
    std::vector<const char*> screens;
    /// Steps the game data clears too early today, each with its reason; expected as well, so the
    /// fault stays visible here until its fix removes the entry.
    std::set<int> knownEarly = {};
    /// What the stage left in the save: a one-value query and the value it must give.
    std::vector<std::pair<const char*, const char*>> saved = {};
};

const Stage kStages[] = {
    {"1 opening and the shop's introduction", "opening", 660, {1, 2}, {"opening", "myshop"}},
    {"2 display and first stocking", "shop", 720, {1, 2, 4, 5},
     {"opening", "myshop", "myshop_setitem", "myshop_addstock", "alchemy"},
     {},
     {{"SELECT count(*) FROM user_shop_item WHERE item_id = 1", "3"},
      {"SELECT count(*) FROM user_item WHERE item_id = 1", "0"}}},
    {"3 alchemy's list", "alchemy", 440, {1, 2, 4, 5, 6}, {"opening", "alchemy", "alchemy_list"}},
    {"3b the city's introduction", "city", 360, {1, 2, 4, 5, 6, 7}, {"opening", "city_1"}},
    {"4 the city shop's lesson and a purchase", "city_shop", 600, {1, 2, 4, 5, 6, 7, 8},
     {"opening", "shop_1", "city_1"},
     {},
     {{"SELECT count(*) FROM user_item WHERE item_id = 1", "3"}, {"SELECT money FROM user", "255"}}},
    {"5 the world map's lesson and the first setting out", "world_map", 520, {1, 2, 4, 5, 6, 7, 8, 9},
     {"opening", "adventure", "adventure_map_1_1"},
     {},
     {{"SELECT money FROM user", "205"}}},
    {"6 the board's lesson and the first battle's", "board", 3960, {1, 2, 4, 5, 6, 7, 8, 9, 10, 17},
     {"opening", "adventure_map_1_1", "alchemy"},
     {},
     {{"SELECT clear_count FROM user_area WHERE area_id = 1", "1"}}},
    {"7 the first alchemy", "alchemy_two", 1000, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 17},
     {"opening", "alchemy", "alchemy_list", "myshop"},
     {},
     {{"SELECT count(*) FROM user_item WHERE item_id = 31", "1"}}},
    {"8 the second stocking and calling customers", "myshop_two", 880, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17},
     {"opening", "myshop", "myshop_setitem", "myshop_addstock", "myshop_call", "myshop_sellinfo", "city_1"},
     {},
     {{"SELECT pay_item FROM user", "0"}, {"SELECT money FROM user", "367"}}},
    {"9 the first mission", "mission", 1080, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17},
     {"opening", "city_1", "alchemy"},
     {},
     {{"SELECT count(*) FROM user_item WHERE item_id = 214", "1"},
      {"SELECT money FROM user", "667"},
      {"SELECT pay_item FROM user", "1"}}},
    {"10 the equipment lesson", "equipment", 740, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
     {"opening", "alchemy", "alchemy_equipment", "alchemy"},
     {},
     {{"SELECT count(*) FROM user_equipment WHERE item_id = 214 AND chara_id = 1", "1"},
      {"SELECT count(*) FROM user_item WHERE item_id = 214", "0"}}},
    {"11 after the tutorial the title leads to the city", "after", 300,
     {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {"opening", "city_1"}},
};

std::set<int> clearedSteps(const fs::path& data) {
    contenttest::KeyedDatabase save(data / "game.sqlite3");
    std::set<int> steps;
    for (const auto& row : save.query("SELECT tutorial_id FROM user_tutorial WHERE cleared <> 0"))
        steps.insert(std::stoi(row.at(0)));
    return steps;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string describe(const std::set<int>& steps) {
    std::string text;
    for (int n : steps) text += (text.empty() ? "" : ",") + std::to_string(n);
    return "{" + text + "}";
}

TEST(TutorialPlaythrough, ANewPlayerClearsEachStageOfTheTutorialInOrder) {
    const fs::path host = testsupport::binaryDir() / "host/alchemy";
    if (!fs::exists(host)) GTEST_SKIP() << "the alchemy host is not built";
    testsupport::TempDir data("alchemy-tutorial");
    const fs::path output = testsupport::binaryDir() / "test-output" / "tutorial";
    fs::remove_all(output);
    std::size_t analyticsSeen = 0;
    for (const Stage& stage : kStages) {
        SCOPED_TRACE(stage.name);
        const fs::path shots = output / stage.input;
        fs::create_directories(shots);
        const testsupport::ProcessRun run = testsupport::ProcessRun::run(
            {host.string(), "--headless", "--frames", std::to_string(stage.frames), "--input",
             (testsupport::sourceDir() / "tests/tutorial/host" / (std::string(stage.input) + ".txt")).string(),
             "--screenshot-every", "20", shots.string(), "--screenshot", (shots / "last.png").string(),
             "--data-dir", data.str(), "--size", "640x960", "--start-time", "1700000000"},
            shots / "host.log");
        ASSERT_EQ(run.status, 0) << run.output;

        std::set<int> expected = stage.cleared;
        expected.insert(stage.knownEarly.begin(), stage.knownEarly.end());
        EXPECT_EQ(describe(clearedSteps(data.path())), describe(expected));
        {
            contenttest::KeyedDatabase save(data.path() / "game.sqlite3");
            for (const auto& [sql, value] : stage.saved) EXPECT_EQ(save.scalar(sql), value) << sql;
        }

        // Only this stage's part of the log: earlier stages wrote the lines before it.
        const std::string log = readFile(data.path() / "analytics.log");
        const std::string mine = log.substr(std::min(analyticsSeen, log.size()));
        analyticsSeen = log.size();
        if (stage.screens.size() > 1) {
            // Where the title sent the player: the first view reported after it.
            const std::string title = "\"name\":\"opening\"";
            const std::size_t after = mine.find(title);
            const std::size_t next = after == std::string::npos ? after : mine.find("\"name\":\"", after + title.size());
            ASSERT_NE(next, std::string::npos) << "no screen after the title in\n" << mine;
            const std::size_t from = next + std::strlen("\"name\":\"");
            EXPECT_EQ(mine.substr(from, mine.find('"', from) - from), stage.screens[1]) << "the start tap's destination";
        }
        std::size_t at = 0;
        for (const char* screen : stage.screens) {
            const std::size_t found = mine.find("\"" + std::string(screen) + "\"", at);
            EXPECT_NE(found, std::string::npos) << screen << " not reported after the screens before it in\n" << mine;
            if (found != std::string::npos) at = found;
        }
        if (HasFailure()) break;
    }
}

}  // namespace
