// A new player's tutorial with the real host: each stage is one run of the game on the same data
// folder with scripted taps. A stage starts where the last one stopped, through the title and the
// resume rule, as a player who closed the game would. After each stage the save's tutorial
// records and the screens the game reported are checked; each stage's screenshots stay in
// test-output/tutorial/<stage>/.
//
// The stages go as far as the screens of this build: the city shop, the adventure board, the
// first battle, the first mission's reward and the equipment view come next, as new rows of
// kStages with their own input files.
#include <gtest/gtest.h>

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
    std::vector<const char*> screens;
    /// Steps the game data clears too early today, each with its reason; expected as well, so the
    /// fault stays visible here until its fix removes the entry.
    std::set<int> knownEarly = {};
};

const Stage kStages[] = {
    {"1 opening and the shop's introduction", "opening", 660, {1, 2}, {"opening", "myshop"}},
    // "myshop_tutorial_add_stock_one" finishes when its first line is read, so step 5 is cleared
    // before the shelf is stocked and that first stocking already counts as the second (12).
    {"2 display and first stocking", "shop", 700, {1, 2, 4, 5},
     {"opening", "myshop", "myshop_setitem", "myshop_addstock", "alchemy"}, {12}},
    {"3 alchemy's list and the city", "alchemy_city", 640, {1, 2, 4, 5, 6, 7},
     {"opening", "alchemy", "alchemy_list", "city_1"}, {12}},
    // Next: the city shop (8) once scene::ShopScene exists; the resume rule already sends the
    // player there (tests/opening).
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

        // Only this stage's part of the log: earlier stages wrote the lines before it.
        const std::string log = readFile(data.path() / "analytics.log");
        const std::string mine = log.substr(std::min(analyticsSeen, log.size()));
        analyticsSeen = log.size();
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
