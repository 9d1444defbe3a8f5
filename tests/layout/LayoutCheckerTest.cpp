/*
 * Runs the layout checker over the game's documents and over fixture folders, comparing them with
 * tables of what the owning classes expect. A test fills a LayoutExpectations table, passes it to
 * check() and reads the report: the documents read, the expectations met with, and a list of
 * problem texts. Tests with an empty table exercise only the faults found in the documents and in
 * the links between them. One test runs the built command line tool instead and looks at its exit
 * status.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "LayoutTestSupport.h"
#include "platform/layout/LayoutChecker.h"
#include "platform/layout/LayoutExpectations.h"
#include "TestPaths.h"

using namespace platform::layout;

namespace {

std::filesystem::path fixtures() { return testsupport::sourceDir() / "tests/layout/fixtures"; }

// Matches a fragment anywhere in a problem, so a test can leave out the leading document and
// owner. Where the end of the text matters too, a test has to compare whole strings.
bool hasProblem(const LayoutChecker::Report& r, const std::string& text) {
    return std::any_of(r.problems.begin(), r.problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

// Joins the problems one to a line, so a failed expectation prints the whole report.
std::string all(const LayoutChecker::Report& r) {
    std::string s;
    for (const auto& p : r.problems) s += p + "\n";
    return s;
}

}  // namespace

TEST(LayoutChecker, GameDocumentsMeetTheGameTable) {
    // The game's documents may not exist yet; whatever is there must read and match. The folder
    // is copied to "kivo/" in the asset folders.
    LayoutExpectations table;
    registerGameLayoutExpectations(table);
    auto report = LayoutChecker(testsupport::sourceDir() / "content/layouts", "kivo/").check(table);
    EXPECT_TRUE(report.ok()) << all(report);
}

TEST(LayoutChecker, GoodFixturesMeetTheirTable) {
    LayoutExpectations table;
    table.add("kivo/test/AllKinds", "AllKindsOwner")
        .member("plain")
        .member("colorLayer", "Layer")
        .member("title", "Label")
        .member("score", "BitmapLabel")
        .member("okButton", "Button")
        .member("itemPanel", "ScrollView")
        .member("inside", "Sprite")
        .handler("onTouchGameStart", HandlerKind::Menu)
        .handler("onOk", HandlerKind::Control);
    // The key carries its extension here but not in the other rows, and both spellings have to
    // find their document.
    table.add("kivo/test/DiceAnimation.json", "Dice")
        .member("dice", "SubDocument")
        .member("face", "Sprite")  // bound from inside the sub-document
        .handler("onThrowFinish", HandlerKind::CallFunc)
        .handler("onDiceShown", HandlerKind::CallFunc)
        .sequence("throw")
        .sequence("dice_2", "dice");
    // The dice document is also included by DiceAnimation above. Its sequences are its own here,
    // while the row above names the member that holds them.
    table.add("kivo/test/Dice", "Dice").sequence("dice_1").sequence("dice_2");
    // One member meets two expectations: "TestTab" matches its custom class and "Button" the kind
    // that class is built on.
    table.add("kivo/test/CustomClass", "Tabs").member("tab", "TestTab").member("tab", "Button");
    auto report = LayoutChecker(fixtures() / "good").check(table);
    EXPECT_TRUE(report.ok()) << all(report);
    // All documents in the folder are read, so this exceeds the four the table names.
    EXPECT_EQ(report.documents, 8);
    // Counts the table's add() calls, not the members, handlers and sequences chained to them.
    EXPECT_EQ(report.expectations, 4);
}

TEST(LayoutChecker, ReportsWhatADocumentLacks) {
    LayoutExpectations table;
    table.add("kivo/test/AllKinds", "Owner")
        .member("missingMember", "Label")
        .member("sprite", "Label")
        .member("okButton", "TestTab")
        .handler("onOk", HandlerKind::Menu)
        .handler("onNothing")
        .sequence("Finish")
        .sequence("dice_1", "plain")
        .sequence("dice_1", "ghost");
    table.add("kivo/test/DiceAnimation", "Dice").sequence("dice_9", "dice").sequence("dice_1");
    table.add("kivo/test/NotThere", "Ghost").member("x");
    auto report = LayoutChecker(fixtures() / "good").check(table);
    EXPECT_FALSE(report.ok());
    // Eight problems come from AllKinds, two from DiceAnimation and one from NotThere, 8 + 2 + 1 =
    // 11. A document that is not found gives a single problem; its member "x" is not reported as
    // well.
    EXPECT_EQ(report.problems.size(), 11u) << all(report);
    EXPECT_TRUE(hasProblem(report, "kivo/test/AllKinds (Owner): no member \"missingMember\"")) << all(report);
    EXPECT_TRUE(hasProblem(report, "member \"sprite\" at /root/children/3 is a Sprite, expected Label")) << all(report);
    EXPECT_TRUE(hasProblem(report, "member \"okButton\" at /root/children/9 is a Button, expected TestTab")) << all(report);
    EXPECT_TRUE(hasProblem(report, "handler \"onOk\" is bound as a control handler, expected menu-item")) << all(report);
    EXPECT_TRUE(hasProblem(report, "no handler \"onNothing\"")) << all(report);
    EXPECT_TRUE(hasProblem(report, "no sequence \"Finish\"")) << all(report);
    EXPECT_TRUE(hasProblem(report, "kivo/test/NotThere (Ghost): document not found")) << all(report);
    EXPECT_TRUE(hasProblem(report, "member \"plain\" is not a readable sub-document")) << all(report);
    EXPECT_TRUE(hasProblem(report, "no member \"ghost\" holding sequence \"dice_1\"")) << all(report);
    EXPECT_TRUE(hasProblem(report, "kivo/test/DiceAnimation (Dice): no sequence \"dice_9\" in member \"dice\""))
        << all(report);
    // Compares the whole string. A search for a fragment would also accept a text that goes on
    // with "in member", which is the other form of this problem.
    EXPECT_NE(std::find(report.problems.begin(), report.problems.end(),
                        "kivo/test/DiceAnimation (Dice): no sequence \"dice_1\""),
              report.problems.end())
        << "a sub-document's sequence does not count as the including document's own\n"
        << all(report);
}

TEST(LayoutChecker, ReportsEveryUnreadableDocument) {
    // With nothing expected, the problems come from reading alone: 25 documents and one problem
    // for each of them.
    auto report = LayoutChecker(fixtures() / "bad").check(LayoutExpectations());
    EXPECT_EQ(report.documents, 25);
    EXPECT_EQ(report.problems.size(), 25u) << all(report);
    EXPECT_TRUE(hasProblem(report, "unknown-kind.json: /root/children/1/kind: unknown node kind \"Sprit\"")) << all(report);
}

TEST(LayoutChecker, ReportsDanglingAndSelfIncludingSubDocuments) {
    auto report = LayoutChecker(fixtures() / "links").check(LayoutExpectations());
    EXPECT_EQ(report.problems.size(), 2u) << all(report);
    EXPECT_TRUE(hasProblem(report, "kivo/test/Dangling.json: /root/children/0/file: sub-document \"kivo/test/Nowhere\" not found"))
        << all(report);
    EXPECT_TRUE(hasProblem(report, "kivo/test/Loop.json: /root/children/0/file: sub-document \"kivo/test/Loop\" includes itself"))
        << all(report);
}

TEST(LayoutChecker, AMissingFolderHoldsNoDocuments) {
    auto report = LayoutChecker(fixtures() / "no-such-folder").check(LayoutExpectations());
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.documents, 0);
}

TEST(LayoutChecker, TheToolExitsWithTheOutcome) {
    const auto tool = testsupport::binaryDir() / "tools/layout-check/layout-check";
    // The tool is a separate build target, so its absence skips the test and does not fail it.
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "layout-check is not built";
    struct Case {
        std::string args;
        int status;
    };
    // Status 0 means nothing was found, 1 means the documents have problems, and 2 means the
    // command line itself was refused, as with no folder or an unknown option.
    const Case cases[] = {
        {"--syntax-only " + (fixtures() / "good").string(), 0},
        {(fixtures() / "bad").string(), 1},
        {(fixtures() / "links").string(), 1},
        {"--prefix kivo/ " + (testsupport::sourceDir() / "content/layouts").string(), 0},
        {"", 2},
        {"--unknown " + (fixtures() / "good").string(), 2},
    };
    for (const auto& c : cases) {
        // The tool's path is quoted for the shell, while the arguments are left bare so that an
        // option and its folder arrive as separate words.
        int raw = std::system(("'" + tool.string() + "' " + c.args + " > /dev/null 2>&1").c_str());
        // std::system returns a wait status, not the exit code. WEXITSTATUS has a meaning only
        // after a normal exit, hence the assertion first.
        ASSERT_TRUE(WIFEXITED(raw)) << c.args;
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
    }
}

// Documents that include the next one ten times per level: each document is walked once per
// checked document, not once per path to it, and a member found through many paths is one member.
TEST(LayoutChecker, AnIncludeFanOutIsCheckedOncePerDocument) {
    testsupport::TempDir dir;
    const int levels = 9;
    layouttest::writeIncludeFanOut(dir.path(), "F", levels, R"({"kind": "Sprite", "member": "leaf"})");
    LayoutExpectations table;
    // The leaves are sprites, so asking for a Label makes each leaf found show up as a problem
    // that can be counted.
    table.add("F0", "Owner").member("leaf", "Label");
    auto report = LayoutChecker(dir.path()).check(table);
    EXPECT_EQ(report.documents, levels);
    // Ten leaves in the last document, each of the wrong kind: ten problems, not 10^9.
    ASSERT_EQ(report.problems.size(), 10u) << all(report);
    EXPECT_TRUE(hasProblem(report, "F0 (Owner): member \"leaf\" at /root/children/0 is a Sprite, expected Label"));
}
