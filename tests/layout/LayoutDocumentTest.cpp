/*
 * Tests the step that turns JSON text into a LayoutDocument, without building any nodes. Bad input
 * must give no document and a LayoutError holding the document's name, the place and a message;
 * good input is checked through the parsed NodeDescription tree and the sequences. The bad
 * fixtures run as a table with one test per file, while the smaller cases parse text written
 * inline. Tests that load by path set the shared search paths first, because load() looks
 * documents up there and parse() takes its text directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/FileUtils.h"
#include "platform/layout/LayoutDocument.h"
#include "TestPaths.h"

using namespace platform;
using namespace platform::layout;

namespace {

std::string fixture(const std::string& rel) { return (testsupport::sourceDir() / "tests/layout/fixtures" / rel).string(); }

// Binary mode hands the parser the bytes exactly as stored, so no line-end translation can shift
// the reported columns.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One row pairs a fixture with the exact place and a fragment of the message expected for it.
struct BadCase {
    const char* file;
    const char* place;
    const char* message;
};

class BadDocument : public ::testing::TestWithParam<BadCase> {};

}  // namespace

// The place must match in full, but the message only has to contain the row's fragment. The last
// check pins the printed form, which is document, place and message joined by ": ".
TEST_P(BadDocument, IsRefusedWithTheDocumentAndThePlace) {
    const BadCase& c = GetParam();
    LayoutError error;
    auto doc = LayoutDocument::parse(readFile(fixture(std::string("bad/") + c.file)), c.file, error);
    EXPECT_FALSE(doc.has_value());
    EXPECT_EQ(error.document, c.file);
    EXPECT_EQ(error.place, c.place);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.toString();
    EXPECT_EQ(error.toString(), std::string(c.file) + ": " + c.place + ": " + error.message);
}

// Text that is not JSON is placed by line and column. Text that parses but breaks a layout rule is
// placed by a path through the document, such as "/root/children/1/kind" for the kind of the
// root's second child.
INSTANTIATE_TEST_SUITE_P(
    Layout, BadDocument,
    ::testing::Values(
        BadCase{"malformed.json", "line 3, column 40", "malformed JSON"},
        BadCase{"empty.json", "line 1, column 1", "malformed JSON"},
        BadCase{"not-an-object.json", "/", "expected an object, found an array"},
        BadCase{"no-root.json", "/", "missing property \"root\""},
        BadCase{"format-unknown.json", "/format", "unsupported format 2"},
        BadCase{"unknown-kind.json", "/root/children/1/kind", "unknown node kind \"Sprit\""},
        BadCase{"wrong-type.json", "/root/children/0/zOrder", "expected an integer, found a text"},
        BadCase{"wrong-position-type.json", "/root/position/y", "expected a number, found a text"},
        BadCase{"custom-wrong-type.json", "/root/customProperties/0/value", "expected an integer, found a number"},
        BadCase{"unknown-property.json", "/root/children/0/positon", "unknown property \"positon\" for a Sprite node"},
        BadCase{"property-of-other-kind.json", "/root/text", "unknown property \"text\" for a Sprite node"},
        BadCase{"track-unknown-node.json", "/sequences/0/tracks/0/node", "no node with id \"ghost\""},
        BadCase{"keyframe-after-end.json", "/sequences/0/tracks/0/keyframes/0/time", "time outside the sequence"},
        BadCase{"keyframes-out-of-order.json", "/sequences/0/tracks/0/keyframes/1/time", "in time order"},
        BadCase{"frame-track-on-node.json", "/sequences/0/tracks/0/property", "only be animated on a Sprite"},
        BadCase{"autoplay-unknown.json", "/autoPlay", "no sequence named \"b\""},
        BadCase{"next-unknown.json", "/sequences/0/next", "no sequence named \"b\""},
        BadCase{"sequence-twice.json", "/sequences/1/name", "defined twice"},
        BadCase{"id-twice.json", "/root/children/1/id", "used twice"},
        BadCase{"color-out-of-range.json", "/root/color/1", "between 0 and 255"},
        BadCase{"unknown-event.json", "/root/handlers/0/events/0", "unknown value \"touchUpInsid\""},
        BadCase{"unknown-target.json", "/root/member/target", "unknown value \"parent\""},
        BadCase{"subdocument-without-file.json", "/root", "missing property \"file\""},
        BadCase{"subdocument-with-class.json", "/root/class", "a SubDocument takes no class"},
        BadCase{"integer-out-of-range.json", "/root/tag", "out of range"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so the extension is dropped
        // and dashes are replaced: "unknown-kind.json" becomes "unknown_kind". File names must
        // stay distinct after this change.
        for (const char* p = info.param.file; *p && *p != '.'; ++p) name += (*p == '-') ? '_' : *p;
        return name;
    });

TEST(LayoutDocument, EveryBadFixtureIsCoveredByTheTable) {
    // A new error fixture without a row above would silently go untested.
    std::size_t files = 0;
    // The comparison adds 1 for a JSON file and 0 for anything else.
    for (const auto& e : std::filesystem::directory_iterator(fixture("bad"))) files += e.path().extension() == ".json";
    // A new bad fixture needs its row in the table and a higher number here. The checker's test of
    // the same folder expects this count too.
    EXPECT_EQ(files, 25u);
}

TEST(LayoutDocument, MissingFileNamesThePathWithItsExtension) {
    FileUtils::shared().setSearchPaths({fixture("good") + "/"});
    LayoutError error;
    auto doc = LayoutDocument::load("kivo/test/NoSuchDocument", error);
    EXPECT_FALSE(doc.has_value());
    EXPECT_EQ(error.document, "kivo/test/NoSuchDocument.json");
    // The fault concerns the file as a whole, so the place is empty and toString() leaves that
    // part out.
    EXPECT_EQ(error.place, "");
    EXPECT_EQ(error.toString(), "kivo/test/NoSuchDocument.json: no such layout document");
}

TEST(LayoutDocument, ExtensionIsAddedOnlyWhenTheLastPartHasNone) {
    EXPECT_EQ(LayoutDocument::withExtension("kivo/alchemy/parts/GlobalMenu"), "kivo/alchemy/parts/GlobalMenu.json");
    EXPECT_EQ(LayoutDocument::withExtension("kivo/alchemy/parts/GlobalMenu.json"), "kivo/alchemy/parts/GlobalMenu.json");
    // The dot in the folder "v1.2" is not taken for an extension, because only the part after the
    // last slash counts.
    EXPECT_EQ(LayoutDocument::withExtension("kivo/v1.2/parts/Badge"), "kivo/v1.2/parts/Badge.json");
}

TEST(LayoutDocument, ReadsCommonAndKindPropertiesThroughSearchPaths) {
    FileUtils::shared().setSearchPaths({fixture("good") + "/"});
    LayoutError error;
    auto doc = LayoutDocument::load("kivo/test/AllKinds", error);
    ASSERT_TRUE(doc.has_value()) << error.toString();
    EXPECT_EQ(doc->name(), "kivo/test/AllKinds.json");
    const NodeDescription& plain = doc->root().children.at(0);
    // These are dereferenced below, so the test has to stop here if one of them was not read.
    ASSERT_TRUE(plain.member && plain.position && plain.scale && plain.color);
    EXPECT_EQ(plain.member->name, "plain");
    EXPECT_EQ(plain.member->target, BindingTarget::Owner);
    EXPECT_EQ(plain.position->resolve({320, 480}), Point(10, 20));
    EXPECT_EQ(*plain.scale, Point(2, 3));
    EXPECT_EQ(*plain.color, Color3B(10, 20, 30));
    EXPECT_EQ(plain.opacity, 128);
    EXPECT_EQ(plain.visible, false);
    const NodeDescription& button = doc->root().children.at(9);
    EXPECT_EQ(button.kind, NodeKind::Button);
    ASSERT_EQ(button.controlHandlers.size(), 1u);
    EXPECT_EQ(button.controlHandlers[0].events, static_cast<std::uint32_t>(kTouchUpInside));
    EXPECT_EQ(button.titles.at(ButtonState::Disabled), "--");
    const NodeDescription& scroll = doc->root().children.at(12);
    ASSERT_EQ(scroll.container.size(), 1u);
    // A scroll view's container is described apart from its children, as a list that holds one
    // node here.
    EXPECT_EQ(scroll.container[0].children.at(0).member->name, "inside");
}

TEST(LayoutDocument, ControlHandlerEventsCombineIntoAMask) {
    FileUtils::shared().setSearchPaths({fixture("good") + "/"});
    LayoutError error;
    auto doc = LayoutDocument::load("kivo/test/Bindings", error);
    ASSERT_TRUE(doc.has_value()) << error.toString();
    const NodeDescription& button = doc->root().children.at(6);
    ASSERT_EQ(button.controlHandlers.size(), 3u);
    // The three events are touch-down (1), drag-exit (16) and touch-up-inside (32), so the mask is
    // 49.
    EXPECT_EQ(button.controlHandlers[0].events, 1u + 16u + 32u);
    EXPECT_EQ(button.controlHandlers[1].handler.target, BindingTarget::Root);
}

// Sorting by time must be stable. The input order b1 (1), a (0.5), b2 (1) becomes a, b1, b2: "a"
// moves to the front, and the two callbacks at time 1 keep the order they were written in.
TEST(LayoutDocument, CallbacksAtOneTimeKeepDocumentOrder) {
    LayoutError error;
    auto doc = LayoutDocument::parse(
        R"({"root": {"kind": "Node"}, "sequences": [{"name": "s", "duration": 2, "callbacks": [
            {"time": 1, "name": "b1"}, {"time": 0.5, "name": "a"}, {"time": 1, "name": "b2"}]}]})",
        "inline", error);
    ASSERT_TRUE(doc.has_value()) << error.toString();
    const auto& cb = doc->findSequence("s")->callbacks;
    ASSERT_EQ(cb.size(), 3u);
    EXPECT_EQ(cb[0].function.name, "a");
    EXPECT_EQ(cb[1].function.name, "b1");
    EXPECT_EQ(cb[2].function.name, "b2");
}

TEST(LayoutDocument, RelativePositionsAndSizesFollowTheParent) {
    struct Case {
        const char* json;
        Size parent;
        Point expected;
    };
    // Percentages are taken of the parent, so 50 of 568 is 284. A corner sets the edges that
    // distances are measured from: 48 below the top of a 480 high parent is 480 - 48 = 432. In the
    // last row both apply: 25 percent of 568 is 142, and 568 - 142 = 426.
    const Case cases[] = {
        {R"({"x": 50, "y": 50, "unit": "percent"})", {320, 480}, {160, 240}},
        {R"({"x": 50, "y": 50, "unit": "percent"})", {320, 568}, {160, 284}},
        {R"({"x": 0, "y": 48, "corner": "topLeft"})", {320, 480}, {0, 432}},
        {R"({"x": 0, "y": 48, "corner": "topLeft"})", {320, 568}, {0, 520}},
        {R"({"x": 15, "y": 60, "corner": "bottomRight"})", {320, 568}, {305, 60}},
        {R"({"x": 10, "y": 25, "corner": "topRight", "yUnit": "percent"})", {320, 568}, {310, 426}},
    };
    for (const auto& c : cases) {
        LayoutError error;
        auto doc = LayoutDocument::parse(std::string(R"({"root": {"kind": "Node", "position": )") + c.json + "}}",
                                         "inline", error);
        ASSERT_TRUE(doc.has_value()) << error.toString();
        EXPECT_EQ(doc->root().position->resolve(c.parent), c.expected) << c.json << " in " << c.parent.height;
    }
    LayoutError error;
    auto doc = LayoutDocument::parse(
        R"({"root": {"kind": "Node", "size": {"width": 100, "height": 50, "heightUnit": "percent"}}})", "inline", error);
    ASSERT_TRUE(doc.has_value()) << error.toString();
    // Width and height have units of their own: 100 stays as it is, while 50 percent of 568 gives
    // 284.
    EXPECT_EQ(doc->root().size->resolve({320, 568}), Size(100, 284));
}

// Cuts each document at every length up to its last brace and expects a plain syntax error each
// time. No prefix may pass as a smaller document or be reported as a layout fault.
TEST(LayoutDocument, EveryCutShortDocumentIsRefusedCleanly) {
    for (const char* name : {"AllKinds", "Bindings", "AutoPlay", "DiceAnimation", "Relative"}) {
        const std::string text = readFile(fixture(std::string("good/kivo/test/") + name + ".json"));
        // The sweep ends at the last closing brace, not at the end of the text. A cut after it
        // would remove nothing but trailing white space and leave a whole document.
        const std::size_t end = text.find_last_of('}');
        ASSERT_NE(end, std::string::npos);
        for (std::size_t cut = 0; cut <= end; ++cut) {
            LayoutError error;
            auto doc = LayoutDocument::parse(text.substr(0, cut), name, error);
            ASSERT_FALSE(doc.has_value()) << name << " cut at " << cut;
            EXPECT_EQ(error.message, "malformed JSON") << name << " cut at " << cut;
        }
        LayoutError error;
        // The uncut text must parse, which shows that the refusals above come from the cutting.
        EXPECT_TRUE(LayoutDocument::parse(text, name, error).has_value()) << error.toString();
    }
}

TEST(LayoutDocument, RefusesPathsLeavingTheAssetFoldersDeepTreesAndBrokenText) {
    struct Case {
        std::string text;
        std::string place;
        std::string message;
    };
    std::string deep = R"({"kind": "Node"})";
    // Seventy wraps around the first node make a tree well past the limit. The error is expected
    // 64 children below the root, where the limit is first passed.
    for (int i = 0; i < 70; ++i) deep = R"({"kind": "Node", "children": [)" + deep + "]}";
    // Brackets that are opened 100000 times and never closed must end in a syntax error, not
    // exhaust the stack.
    std::string deepArrays(100000, '[');
    // Paths are refused when they are absolute or hold a ".." part, at the start, in the middle or
    // at the end. The title containing "../" is ordinary text, so the error in that row has to be
    // about "pressed". The last row holds bytes that are not valid UTF-8.
    const Case cases[] = {
        {R"({"root": {"kind": "SubDocument", "file": "../secret"}})", "/root/file", "not a relative asset path"},
        {R"({"root": {"kind": "Sprite", "file": "/etc/passwd"}})", "/root/file", "not a relative asset path"},
        {R"({"root": {"kind": "Sprite", "file": "kivo/../../x.png"}})", "/root/file", "not a relative asset path"},
        {R"({"root": {"kind": "Button", "backgrounds": {"normal": "a/.."}}})", "/root/backgrounds/normal",
         "not a relative asset path"},
        {R"({"root": {"kind": "Button", "titles": {"normal": "../ is fine in a title"}, "backgrounds": {"pressed": "a.png"}}})",
         "/root/backgrounds/pressed", "unknown value \"pressed\""},
        {R"({"root": )" + deep + "}", "/root" + [] {
             std::string p;
             for (int i = 0; i < 64; ++i) p += "/children/0";
             return p;
         }(),
         "nested deeper than 64 levels"},
        {deepArrays, "", "malformed JSON"},
        {"{\"root\": {\"kind\": \"TtfLabel\", \"text\": \"\xff\xfe\"}}", "", "malformed JSON"},
    };
    for (const auto& c : cases) {
        LayoutError error;
        // Shows the first 80 characters at most, because two of the texts are very long.
        EXPECT_FALSE(LayoutDocument::parse(c.text, "inline", error).has_value()) << c.text.substr(0, 80);
        // An empty place in a row means the place is not compared.
        if (!c.place.empty()) {
            EXPECT_EQ(error.place, c.place);
        }
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.toString();
    }
}
