/*
 * Looks up stored texts by key and checks what comes back: formatted with the call's arguments,
 * fetched with one query per key, or the key itself when no text exists. The fixture activates the
 * shared test environment and sends log lines into a vector, so a test can count them. The last
 * test stands apart from the fixture and checks only the rule that decides whether a format string
 * fits its arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "Mapping/Database.h"
#include "Model/_SystemText.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"

namespace {

using model::_SystemText;

class SystemText : public ::testing::Test {
protected:
    void SetUp() override {
        datatest::Environment::shared().activate();
        platform::Log::setSink([this](platform::LogLevel, const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        // The sink holds the fixture's `this`, so it has to go before the fixture does; a later
        // log line would otherwise write into a dead vector.
        platform::Log::setSink(nullptr);
        platform::AutoreleasePool::shared().drain();
    }
    std::vector<std::string> logged;
};

TEST_F(SystemText, FormatsTheStoredTextWithTheArguments) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // Each result is copied into a std::string as the table is built, so no row depends on how
    // long a returned pointer stays valid.
    const std::vector<Case> cases = {
        {_SystemText::get("common.plain"), "Welcome"},
        {_SystemText::get("common.count", 12), "You have 12 pieces"},
        {_SystemText::get("common.pair", 3, 8), "3 of 8"},
        {_SystemText::get("common.name", "Lina"), "Hello Lina"},
        {_SystemText::get("common.names", "Lina", "Tom"), "Lina and Tom"},
        {_SystemText::get("common.percent", 5), "100% of 5"},
        // A stored "%s" given an integer is shown as stored instead of reading a wild pointer.
        {_SystemText::get("common.broken", 4), "Lost %s"},
        {_SystemText::get("common.count", "x"), "You have %d pieces"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST_F(SystemText, EachKeyCostsOneQueryAndIsKeyedByItsText) {
    marrowdin::Database& master = datatest::Environment::shared().master();
    int queries = 0;
    master.setStatementObserver([&](const std::string&) { ++queries; });
    char key[32] = "common.once";
    // A local buffer and a literal hold the same characters at two addresses: one query for both
    // calls shows that keys are compared as text.
    EXPECT_STREQ(_SystemText::get(key, "a"), "Once a");
    EXPECT_STREQ(_SystemText::get("common.once", "b"), "Once b");
    EXPECT_EQ(queries, 1);
    // The same buffer holding another key must find that key's text.
    std::snprintf(key, sizeof key, "%s", "common.plain");
    EXPECT_STREQ(_SystemText::get(key), "Welcome");
    // The observer refers to the local counter and must not outlive it.
    master.setStatementObserver(nullptr);
}

TEST_F(SystemText, MissingKeyGivesTheKeyAndIsLoggedOnce) {
    EXPECT_STREQ(_SystemText::get("no.such.key"), "no.such.key");
    EXPECT_STREQ(_SystemText::get("no.such.key", 3), "no.such.key");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("no.such.key"), std::string::npos);
}

TEST(SystemTextFormat, ConversionsMustMatchTheArguments) {
    struct Case {
        const char* format;
        const char* kinds;
        bool matches;
    };
    // `kinds` has one letter per argument, i for an integer and s for a string: "%5.2d and %-3x"
    // converts two integers, so it fits "ii".
    const std::vector<Case> cases = {
        {"plain", "", true},       {"%d", "i", true},       {"%5.2d and %-3x", "ii", true},
        {"100%%", "", true},       {"%s", "i", false},      {"%d", "", false},
        {"", "i", false},          {"%ld", "i", false},     {"%n", "i", false},
        {"%*d", "ii", false},      {"%f", "i", false},      {"%s %s", "ss", true},
        {"trailing %", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_SystemText::formatMatches(c.format, c.kinds), c.matches) << c.format << " / " << c.kinds;
}

}  // namespace
