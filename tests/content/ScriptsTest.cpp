/*
 * Checks the Lua scripts stored in the Script table of the built master database. The first two
 * tests compile each script without running it and prove that the compile check can fail. The
 * other two collect the script keys into a set and look up names in it: those listed here as
 * started by the screens, those that missions run, and those that script sources pass to
 * nextScript. Message groups named in showMessage calls are looked up among the keys of the Text
 * table in the same way.
 */
#include "KeyedDatabase.h"

#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <regex>
#include <set>
#include <string>

namespace {

contenttest::KeyedDatabase::Rows scripts(const contenttest::KeyedDatabase& db) {
    return db.query("SELECT key, data FROM Script ORDER BY id;");
}

/// The compile error of a chunk, or "" when it loads.
std::string loadError(const std::string& name, const std::string& source) {
    lua_State* L = luaL_newstate();
    std::string error;
    // Loading only compiles the chunk and leaves it on the stack, so no script code runs and no
    // library or game function has to be registered. The name goes into the error message.
    if (luaL_loadbuffer(L, source.data(), source.size(), name.c_str()) != 0) {
        const char* message = lua_tostring(L, -1);
        // Copied into a std::string here because the message belongs to the Lua state and dies
        // with lua_close.
        error = message != nullptr ? message : "unknown error";
    }
    lua_close(L);
    return error;
}

}  // namespace

TEST(ContentScripts, EveryScriptRowCompilesAsLua51) {
    contenttest::KeyedDatabase db(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3");
    auto rows = scripts(db);
    // Without rows the loop below would check nothing and the test would pass.
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        EXPECT_EQ(loadError(row[0], row[1]), "") << "script " << row[0];
    }
}

TEST(ContentScripts, TheLoaderCheckRejectsABrokenChunk) {
    // Guards the check above: a chunk with a syntax error must be reported, not pass silently.
    EXPECT_NE(loadError("broken", "function main(\n  showMessage(\"x\")\nend\n"), "");
    EXPECT_EQ(loadError("fine", "function main() end\n"), "");
}

TEST(ContentScripts, EveryScriptTheScreensStartExists) {
    contenttest::KeyedDatabase db(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3");
    std::set<std::string> keys;
    for (const auto& row : scripts(db)) {
        keys.insert(row[0]);
    }
    const char* const started[] = {
        "opening_tutorial", "city_tutorial_one", "city_tutorial_mission_one", "city_shop_tutorial_one",
        "adventure_tutorial_one", "adventure_prepare_tutorial_one", "adventure_map_tutorial_one", "battle_tutorial",
        "alchemy_tutorial_one", "alchemy_tutorial_one_2", "alchemy_tutorial_two", "alchemy_tutorial_two_2",
        "equipment_tutorial_two", "myshop_tutorial", "myshop_tutorial_item_set", "myshop_tutorial_item_set_2",
        "myshop_tutorial_add_stock", "myshop_tutorial_add_stock_one", "myshop_tutorial_add_stock_two",
        "myshop_tutorial_call"};
    for (const char* key : started) {
        EXPECT_TRUE(keys.count(key)) << "no Script row \"" << key << "\"";
    }
    for (const auto& row : db.query("SELECT id, script_after FROM mission WHERE script_after <> '';")) {
        EXPECT_TRUE(keys.count(row[1])) << "mission " << row[0] << " runs the missing script \"" << row[1] << "\"";
    }
}

TEST(ContentScripts, EveryMessageAndScriptAScriptNamesExists) {
    contenttest::KeyedDatabase db(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3");
    std::set<std::string> groups, keys;
    for (const auto& row : db.query("SELECT DISTINCT key FROM Text;")) {
        groups.insert(row[0]);
    }
    auto rows = scripts(db);
    for (const auto& row : rows) {
        keys.insert(row[0]);
    }
    // A group with no rows ends at once, so a typo in a key would skip a whole tutorial silently.
    const std::regex message(R"(showMessage\s*\(\s*"([^"]*)\")");
    // The closing quote is written \" because a plain )" would end the raw string. Only a quoted
    // first argument matches, so nextScript(name) is passed over.
    const std::regex next(R"(nextScript\s*\(\s*"([^"]*)\")");
    for (const auto& row : rows) {
        for (std::sregex_iterator it(row[1].begin(), row[1].end(), message), end; it != end; ++it) {
            EXPECT_TRUE(groups.count((*it)[1])) << "script " << row[0] << " shows the missing group \"" << (*it)[1] << "\"";
        }
        for (std::sregex_iterator it(row[1].begin(), row[1].end(), next), end; it != end; ++it) {
            EXPECT_TRUE(keys.count((*it)[1])) << "script " << row[0] << " starts the missing script \"" << (*it)[1] << "\"";
        }
    }
}
