#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Mapping/Database.h"
#include "Mapping/SQLiteSelect.h"
#include "HostRun.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

namespace {

// The new player's materials, given again whenever they run low.
constexpr int kMaterials[] = {1, 2, 3};
constexpr int kRefillBelow = 30;
constexpr int kRefill = 200;

// About a minute in a normal build; the sanitizers slow the host down many times, so their run is
// shorter. ALCHEMY_CRASH_PROOF_SECONDS sets a longer (or shorter) run.
int budgetSeconds() {
    if (const char* text = std::getenv("ALCHEMY_CRASH_PROOF_SECONDS"); text && std::atoi(text) > 0)
        return std::atoi(text);
#if defined(__SANITIZE_ADDRESS__)
    return 20;
#else
    return 55;
#endif
}

int count(marrowdin::Database& db, const std::string& sql) {
    marrowdin::SQLiteSelect select(db.handle(), sql);
    return select.step() ? select.get_int(0) : -1;
}

int pieces(marrowdin::Database& db, int itemId) {
    return count(db, "SELECT count(*) FROM user_item WHERE item_id = " + std::to_string(itemId) + ";");
}

/// Pieces per item id.
std::map<int, int> inventory(marrowdin::Database& db) {
    std::map<int, int> counts;
    marrowdin::SQLiteSelect select(db.handle(), "SELECT item_id, count(*) FROM user_item GROUP BY item_id;");
    while (select.step()) counts[select.get_int(0)] = select.get_int(1);
    return counts;
}

/// What the recorded makes must have changed: + products, - materials, from each compound's recipe.
std::map<int, int> expectedChange(marrowdin::Database& save, marrowdin::Database& master) {
    std::map<int, int> change;
    marrowdin::SQLiteSelect made(save.handle(), "SELECT item_id, count FROM user_compound;");
    while (made.step()) {
        const int product = made.get_int(0);
        const int pieces = made.get_int(1);
        marrowdin::SQLiteSelect recipe(master.handle(),
                                       "SELECT r_val, m_id1, m_val1, m_id2, m_val2, m_id3, m_val3, m_id4, m_val4, "
                                       "m_id5, m_val5 FROM Compound WHERE r_id = " + std::to_string(product) +
                                           " ORDER BY id LIMIT 1;");
        if (!recipe.step() || recipe.get_int(0) <= 0) {
            ADD_FAILURE() << "no recipe makes item " << product;
            continue;
        }
        const int makes = pieces / recipe.get_int(0);
        EXPECT_EQ(makes * recipe.get_int(0), pieces) << "item " << product << " is made in whole makes";
        change[product] += pieces;
        for (int m = 0; m < 5; ++m) {
            const int material = recipe.get_int(1 + 2 * m);
            if (material > 0) change[material] -= makes * recipe.get_int(2 + 2 * m);
        }
    }
    return change;
}

// The pieces of the makes the host reported, which it does only after their commit.
int reportedMakes(const fs::path& log) {
    std::ifstream in(log);
    std::string line;
    int made = 0;
    while (std::getline(in, line)) {
        if (line.find("\"category\":\"alchemy\"") == std::string::npos) continue;
        const auto at = line.find("\"value\":\"");
        // A line cut by the kill counts as nothing reported.
        if (at != std::string::npos && line.back() == '}') made += std::atoi(line.c_str() + at + 9);
    }
    return made;
}

// Taps that make the first compound of the list every 60 frames, until the frames run out.
void writeTaps(const fs::path& file) {
    std::ofstream out(file);
    out << "30 tap 160 278\n";  // Compounds
    for (int start = 50; start < 60000; start += 60) {
        out << start << " tap 85 347\n"          // the first entry
            << start + 10 << " tap 64 175\n"     // Low first
            << start + 20 << " tap 230 126\n"    // Make
            << start + 35 << " tap 160 121\n";   // Skip the effect
    }
}

pid_t startHost(const fs::path& data, const fs::path& taps, const fs::path& log, const char* frames) {
    return testsupport::startHost({"--headless", "--frames", frames, "--goto", "alchemy", "--input", taps.string(),
                                   "--data-dir", data.string()},
                                  log);
}

class CrashProof : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(testsupport::binaryDir() / "host/alchemy")) GTEST_SKIP() << "the alchemy host is not built";
    }
    testsupport::TempDir dir_{"alchemy-crash-proof"};
};

}  // namespace

// The host is killed with SIGKILL at random moments and right after commits; every restart finds
// a whole save in which materials were used up exactly when products were added, and no make it
// reported as done is missing.
TEST_F(CrashProof, KilledWhileMakingLosesNothingCommitted) {
    const fs::path data = dir_.path() / "data";
    const fs::path taps = dir_.path() / "taps.txt";
    const fs::path log = dir_.path() / "host.log";
    const fs::path analytics = data / "analytics.log";
    writeTaps(taps);

    // A first, whole run puts the files in place and seeds the new player.
    std::ofstream(dir_.path() / "none.txt") << "# no input\n";
    const pid_t first = startHost(data, dir_.path() / "none.txt", log, "5");
    ASSERT_GT(first, 0);
    int status = 0;
    waitpid(first, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::map<int, int> given;  // every piece of each item the player had without making it
    {
        marrowdin::Database save((data / "game.sqlite3").string());
        given = inventory(save);
        ASSERT_EQ(count(save, "SELECT count(*) FROM user_compound;"), 0);
    }
    marrowdin::Database master((data / "gameMaster.sqlite3").string());

    std::mt19937 random(20261225);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(budgetSeconds());
    int kills = 0;
    int afterCommit = 0;
    int made = 0;
    while (std::chrono::steady_clock::now() < until) {
        {
            marrowdin::Database save((data / "game.sqlite3").string());
            if (pieces(save, kMaterials[0]) < kRefillBelow) {
                save.dbExecQuery("BEGIN;");
                for (int item : kMaterials)
                    for (int n = 0; n < kRefill; ++n)
                        save.dbExecQuery("INSERT INTO user_item (user_id, item_id, quality, created_at, updated_at) "
                                         "VALUES (1, " + std::to_string(item) + ", 50, 0, 0);");
                save.dbExecQuery("COMMIT;");
                for (int item : kMaterials) given[item] += kRefill;
            }
        }
        const int reportedBefore = reportedMakes(analytics);
        const pid_t pid = startHost(data, taps, log, "60000");
        ASSERT_GT(pid, 0);
        // Every other run dies right after a make was committed; the rest at a random moment.
        if (kills % 2 == 0) {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (reportedMakes(analytics) == reportedBefore && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++afterCommit;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 2500)(random)));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ++kills;

        marrowdin::Database save((data / "game.sqlite3").string());
        SCOPED_TRACE("after kill " + std::to_string(kills));
        marrowdin::SQLiteSelect check(save.handle(), "PRAGMA integrity_check;");
        ASSERT_TRUE(check.step());
        ASSERT_EQ(check.get_text(0), "ok");
        // Materials were used up exactly when products were added, as the recorded makes say.
        const std::map<int, int> change = expectedChange(save, master);
        std::map<int, int> now = inventory(save);
        for (const auto& [item, had] : given) now.try_emplace(item, 0);
        for (const auto& [item, left] : now) {
            const auto had = given.find(item);
            const auto changed = change.find(item);
            ASSERT_EQ(left - (had == given.end() ? 0 : had->second), changed == change.end() ? 0 : changed->second)
                << "item " << item;
        }
        made = count(save, "SELECT count(*) FROM user_compound;") > 0
                   ? count(save, "SELECT sum(count) FROM user_compound;")
                   : 0;
        ASSERT_LE(reportedMakes(analytics), made) << "a make reported as done is missing";
    }
    RecordProperty("kills", kills);
    RecordProperty("makes", made);
    std::printf("%d kills (%d right after a commit), %d pieces made\n", kills, afterCommit, made);
    EXPECT_GT(kills, 5);
    EXPECT_GT(made, 0) << "the runs made compounds";
}
