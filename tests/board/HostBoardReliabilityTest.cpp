// The real host walks adventures (set out from the world map, throw, close the reward windows and
// the lesson's messages) and is killed with SIGKILL right after its commits and at random moments;
// every restart on the same data folder must find a whole save, a board that resumes on the stored
// step with the stored kinds, nothing granted twice and nothing committed lost.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "HostRun.h"
#include "Mapping/Database.h"
#include "Mapping/SQLiteSelect.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

namespace {

struct Board {
    int area = 0;  // the area of the adventure under way, 0 when none
    std::map<int, int> clears;  // clear count per area
    bool inAdventure = false;
    int current = 0;
    std::string kinds;
    std::string got;
    bool inBattle = false;
    int battleStep = 0;
    int enemyParty = 0;
    std::vector<int> hp;  // stored for the player and the three companion places
};

Board readBoard(marrowdin::Database& save) {
    Board board;
    marrowdin::SQLiteSelect area(save.handle(),
                                 "SELECT area_id, in_adventure, clear_count, current_step, step_info, got_step_info "
                                 "FROM user_area;");
    while (area.step()) {
        board.clears[area.get_int(0)] = area.get_int(2);
        if (area.get_int(1) == 0) continue;
        board.area = area.get_int(0);
        board.inAdventure = true;
        board.current = area.get_int(3);
        board.kinds = area.get_text(4);
        board.got = area.get_text(5);
    }
    marrowdin::SQLiteSelect battle(save.handle(),
                                   "SELECT in_battle, step_index, area_id, enemy_party_id, user_hp, party_hp1, "
                                   "party_hp2, party_hp3 FROM user_battle;");
    if (battle.step()) {
        board.inBattle = battle.get_int(0) != 0 && battle.get_int(2) == board.area;
        board.battleStep = battle.get_int(1);
        board.enemyParty = battle.get_int(3);
        for (int i = 4; i < 8; ++i) board.hp.push_back(battle.get_int(i));
    }
    return board;
}

int countRows(marrowdin::Database& db, const std::string& sql) {
    marrowdin::SQLiteSelect select(db.handle(), sql);
    return select.step() ? select.get_int(0) : -1;
}

std::string readFrom(const fs::path& file, std::size_t offset) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return offset < all.size() ? all.substr(offset) : std::string();
}

std::size_t fileSize(const fs::path& file) { return fs::exists(file) ? fs::file_size(file) : 0; }

/// Whole lines only: a line cut by the kill counts as not written.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

struct Commit {
    std::string what;
    int area = 0, clears = 0, step = 0, pieces = 0;
};

std::vector<Commit> commits(const std::string& text) {
    static const std::regex pattern(
        R"(AdventureMapScene: commit (\S+) area (\d+) clear (\d+) step (\d+) pieces (\d+))");
    std::vector<Commit> out;
    for (const std::string& line : lines(text)) {
        std::smatch m;
        if (std::regex_search(line, m, pattern))
            out.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
    }
    return out;
}

bool contains(const std::string& list, int index) {
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty() && std::stoi(part) == index) return true;
    return false;
}

// Set out into Forest Edge with Bram (or walk back into the adventure under way), then throw (the
// same place is the battle's Fight), close the reward window and the lesson's message, the battle
// result's OK and, after a defeat, give up, over and over.
void writeTaps(const fs::path& file) {
    std::ofstream out(file);
    out << "20 tap 115 353\n40 tap 160 358\n60 tap 160 358\n80 tap 210 127\n100 tap 225 180\n";
    for (int t = 160; t < 20000; t += 30) out << t << " tap 262 90\n" << t + 10 << " tap 160 188\n" << t + 20 << " tap 100 30\n"
                                   << t + 25 << " tap 160 86\n" << t + 28 << " tap 95 180\n";
}

}  // namespace

TEST(HostBoardReliability, KilledAnywhereInAnAdventureTheBoardResumesAndGrantsOnce) {
    if (!fs::exists(testsupport::binaryDir() / "host/alchemy")) GTEST_SKIP() << "the alchemy host is not built";
    const testsupport::TempDir dir("alchemy-board-kill");
    const fs::path data = dir.path() / "data";
    const fs::path taps = dir.path() / "taps.txt";
    const fs::path log = dir.path() / "host.log";
    writeTaps(taps);
    auto start = [&](const char* frames) {
        return testsupport::startHost({"--headless", "--frames", frames, "--goto", "adventure", "--input",
                                       taps.string(), "--data-dir", data.string()},
                                      log);
    };
    // A first short run puts the files in place and seeds the new player.
    std::ofstream(dir.path() / "none.txt") << "# no input\n";
    {
        const int pid = testsupport::startHost({"--headless", "--frames", "5", "--data-dir", data.string()}, log);
        ASSERT_GT(pid, 0);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int items0 = 0;
    {
        marrowdin::Database save((data / "game.sqlite3").string());
        items0 = countRows(save, "SELECT count(*) FROM user_item;");
    }

    // Kill after the 1st, 2nd, … commit of a run, then a few at random moments.
    std::vector<int> plan;
#if defined(__SANITIZE_ADDRESS__)
    const int rounds = 2;  // the sanitizers slow the host down many times
#else
    const int rounds = 3;
#endif
    for (int round = 0; round < rounds; ++round)
        for (int n = 1; n <= 5; ++n) plan.push_back(n);
    std::mt19937 random(20261225);
    for (int i = 0; i < 5; ++i) plan.push_back(-std::uniform_int_distribution<int>(30, 400)(random));

    std::set<std::tuple<int, int, int>> granted;  // (area, clears, step) of every reported find
    int reportedPieces = 0, resumesChecked = 0, battlesResumed = 0, afterCommit = 0, kills = 0, ranOut = 0;
    std::vector<Commit> all;
    for (int killAt : plan) {
        Board before;
        {
            marrowdin::Database save((data / "game.sqlite3").string());
            // Power is given back between runs so that every run can set out again.
            save.dbExecQuery("UPDATE user SET ap_recover_at = 0;");
            before = readBoard(save);
        }
        const std::size_t offset = fileSize(log);
        const int pid = start("20000");
        ASSERT_GT(pid, 0);
        int status = 0;
        bool ended = false;  // the host ran all its frames (a long battle) before the commit came
        if (killAt > 0) {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (commits(readFrom(log, offset)).size() < static_cast<std::size_t>(killAt) &&
                   std::chrono::steady_clock::now() < limit && !ended) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ended = waitpid(pid, &status, WNOHANG) == pid;
            }
            ++afterCommit;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(-killAt));
        }
        // A reaped process's id may belong to another by now: only a running host is killed.
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        } else {
            ++ranOut;
        }
        ++kills;
        SCOPED_TRACE("kill " + std::to_string(kills) + (killAt > 0 ? " after commit " + std::to_string(killAt)
                                                                     : " after " + std::to_string(-killAt) + " ms"));
        const std::string output = readFrom(log, offset);

        // The board came back where the save said, with the same kinds.
        static const std::regex resumed(R"(resumed area (\d+) at step (\d+) \(target \d+\) kinds ([0-9,]+))");
        std::smatch m;
        if (before.inAdventure && !before.kinds.empty() && std::regex_search(output, m, resumed)) {
            EXPECT_EQ(std::stoi(m[1]), before.area);
            EXPECT_EQ(std::stoi(m[2]), before.inBattle ? before.battleStep : before.current);
            EXPECT_EQ(m[3].str(), before.kinds);
            ++resumesChecked;
            if (before.inBattle) {
                // The same battle again, from the HP stored when it began.
                static const std::regex fought(R"(BattleLayer: enemy party (\d+) against a party of HP ([0-9,]+))");
                std::smatch f;
                EXPECT_NE(m.suffix().str().find(" in a battle"), std::string::npos);
                if (std::regex_search(output, f, fought)) {
                    EXPECT_EQ(std::stoi(f[1]), before.enemyParty);
                    std::stringstream in(f[2].str());
                    std::size_t i = 0;
                    for (std::string part; std::getline(in, part, ','); ++i) {
                        ASSERT_LT(i, before.hp.size());
                        EXPECT_EQ(std::stoi(part), before.hp[i]) << "member " << i;
                    }
                    ++battlesResumed;
                }
            }
        }

        marrowdin::Database save((data / "game.sqlite3").string());
        marrowdin::SQLiteSelect check(save.handle(), "PRAGMA integrity_check;");
        ASSERT_TRUE(check.step());
        ASSERT_EQ(check.get_text(0), "ok");
        const Board after = readBoard(save);

        for (const Commit& c : commits(output)) {
            if (c.what == "kinds") {
                // A new board: after a retirement the area's next adventure has the same clear
                // count, so what the retired one found and stood on no longer applies.
                std::erase_if(all, [&](const Commit& o) { return o.area == c.area && o.clears == c.clears; });
                std::erase_if(granted, [&](const auto& g) { return std::get<0>(g) == c.area && std::get<1>(g) == c.clears; });
            }
            all.push_back(c);
            if (c.what != "find" && c.what != "goal") continue;
            EXPECT_TRUE(granted.insert({c.area, c.clears, c.step}).second)
                << "step " << c.step << " of adventure " << c.clears << " was granted twice";
            reportedPieces += c.pieces;
        }
        // What was reported committed is in the save.
        for (const Commit& c : all) {
            const int clears = after.clears.count(c.area) ? after.clears.at(c.area) : 0;
            if (c.what == "goal") {
                EXPECT_GT(clears, c.clears) << "a reported clear of area " << c.area << " is missing";
            }
            if ((c.what == "find" || c.what == "stop") && c.area == after.area && c.clears == clears) {
                EXPECT_TRUE(contains(after.got, c.step)) << "reported stop on step " << c.step << " is missing";
            }
        }
        const int items = countRows(save, "SELECT count(*) FROM user_item;");
        EXPECT_GE(items, items0 + reportedPieces) << "reported finds are missing from the bag";
        // A kill between a commit and its line leaves at most one find unreported per run.
        EXPECT_LE(items, items0 + reportedPieces + 12 * kills) << "more pieces than the finds gave";
        if (after.inAdventure) {
            std::set<int> seen;
            std::stringstream in(after.got);
            for (std::string part; std::getline(in, part, ',');)
                if (!part.empty()) {
                    EXPECT_TRUE(seen.insert(std::stoi(part)).second) << "step " << part << " taken twice";
                }
            // Killed between setting out and the board's first commit, the adventure has no kinds
            // yet; the board draws them on entry. Nothing may have been taken on such a board.
            if (after.kinds.empty()) {
                EXPECT_TRUE(after.got.empty()) << "steps taken on a board without kinds";
                EXPECT_EQ(after.current, 0);
            }
        }
    }
    std::printf("%d runs (%d ran out of frames first, %d killed after a commit), %d resumes checked (%d in a battle), "
                "%zu finds, %zu commits\n",
                kills, ranOut, afterCommit - ranOut, resumesChecked, battlesResumed, granted.size(), all.size());
    EXPECT_GE(resumesChecked, 5) << "the board was resumed after kills";
    EXPECT_GE(battlesResumed, 1) << "a kill in the middle of a battle was resumed";
    EXPECT_GE(granted.size(), 3u) << "the runs found items";
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const Commit& c) { return c.what == "goal"; }))
        << "an adventure reached its goal";
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const Commit& c) { return c.what == "battle"; }))
        << "a battle was fought";
}
