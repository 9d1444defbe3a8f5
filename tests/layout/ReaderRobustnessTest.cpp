/*
 * Feeds the layout reader faulty, oversized and unusual documents and checks that it fails with a
 * placed error or loads exactly what is expected. A test writes small JSON files into its own
 * temporary directory, which is the sole search path, and then loads them by name. Results are
 * judged from the returned node, the reader's last error, the captured platform log and, for
 * sequences, the state of the animation manager after frames of a chosen length.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "LayoutTestSupport.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/ScrollView.h"

using namespace platform;
using namespace platform::layout;

namespace {

/// Records every member and control handler a load gives it.
class Taker : public Ref, public MemberAssigner, public ControlHandlerResolver {
public:
    // Members and handlers go into one list, so a test can compare the order between the two kinds
    // as well as the names.
    std::vector<std::string> given;
    bool onAssignMember(Ref*, const std::string& name, Node*) override {
        given.push_back("member " + name);
        return true;
    }
    ControlHandler onResolveControlHandler(Ref*, const std::string& name, std::uint32_t) override {
        given.push_back("handler " + name);
        return [](Ref*, std::uint32_t) {};
    }
};

class ReaderRobustnessTest : public layouttest::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // Two tests write a different "Spin", so cached documents must not outlive a test; the
        // cache is therefore emptied at both ends.
        LayoutDocument::clearCache();
        // Has to follow the base SetUp, which points the search path at the good fixtures. This
        // call replaces that list, so names resolve to files the test itself wrote.
        FileUtils::shared().setSearchPaths({dir.str() + "/"});
    }
    void TearDown() override {
        LayoutDocument::clearCache();
        LayoutTest::TearDown();
    }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the next load.
        std::ofstream(dir.path() / (name + ".json")) << text;
    }
    testsupport::TempDir dir;
};

// Whatever the JSON library objects to, the caller gets a placed error and no exception.
TEST_F(ReaderRobustnessTest, EveryParseFaultBecomesAPlacedError) {
    struct Case {
        const char* text;
        const char* place;
    };
    // 1e400 is beyond the range of a double (about 1.8e308), and the byte 0xff can't occur in
    // UTF-8. The columns count from 1 and point at the start of the offending value: in the first
    // text the number begins at character 39; in the third, the bad byte itself is character 34.
    const Case cases[] = {
        {R"({"root": {"kind": "Node", "rotation": 1e400}})", "line 1, column 39"},
        {R"({"root": {"kind": "Node", "position": [-1e400, 0]}})", "line 1, column 40"},
        {"{\"root\": {\"kind\": \"Node\", \"id\": \"\xff\"}}", "line 1, column 34"},
    };
    for (const auto& c : cases) {
        LayoutError error;
        std::optional<LayoutDocument> doc;
        EXPECT_NO_THROW(doc = LayoutDocument::parse(c.text, "t.json", error)) << c.text;
        EXPECT_FALSE(doc.has_value()) << c.text;
        EXPECT_EQ(error.document, "t.json");
        EXPECT_EQ(error.place, c.place) << c.text;
        EXPECT_EQ(error.message, "malformed JSON") << c.text;
    }
    // The same fault through the reader: it returns null, and the document name in the error gains
    // the .json ending.
    write("Huge", cases[0].text);
    LayoutReader reader;
    Node* root = nullptr;
    EXPECT_NO_THROW(root = reader.readNode("Huge", nullptr));
    EXPECT_EQ(root, nullptr);
    ASSERT_TRUE(reader.getLastError().has_value());
    EXPECT_EQ(reader.getLastError()->toString(), "Huge.json: line 1, column 39: malformed JSON");
}

// A manager someone kept must not reach its root once the root is gone.
TEST_F(ReaderRobustnessTest, AnAnimationManagerKeptAfterItsRootDiedTouchesNothing) {
    write("Spin", R"({"root": {"kind": "Node", "id": "r"}, "sequences": [
        {"name": "spin", "duration": 1,
         "tracks": [{"node": "r", "property": "rotation", "keyframes": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]}]})");
    RefPtr<AnimationManager> kept;
    {
        RefPtr<Node> root(LayoutReader::load("Spin", nullptr));
        ASSERT_TRUE(root) << allErrors();
        kept = AnimationManager::forNode(root.get());
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->getRootNode(), root.get());
    }
    // Leaving the scope gave up the test's own reference; the drain gives up what the pool still
    // holds. Both are needed before the root can be expected gone, while `kept` holds the manager
    // alive.
    AutoreleasePool::shared().drain();
    EXPECT_EQ(kept->getRootNode(), nullptr);
    EXPECT_FALSE(kept->runSequence("spin"));
    EXPECT_FALSE(kept->isRunning());
    kept->advance(0.5f);
    // The count is taken after both runSequence and advance, so the two together may log this
    // error just once.
    EXPECT_EQ(errorsContaining("Spin.json: the document's root is gone"), 1) << allErrors();
}

// A root whose user object is replaced lets go of the manager the same way.
TEST_F(ReaderRobustnessTest, AManagerReplacedOnItsRootIsDetached) {
    write("Spin", R"({"root": {"kind": "Node"}, "sequences": [{"name": "spin", "duration": 1}]})");
    RefPtr<Node> root(LayoutReader::load("Spin", nullptr));
    ASSERT_TRUE(root);
    RefPtr<AnimationManager> kept(AnimationManager::forNode(root.get()));
    // The root stays alive here, unlike in the test above, so detaching must come from losing the
    // user object slot and not from the root's destruction.
    root->setUserObject(nullptr);
    EXPECT_EQ(kept->getRootNode(), nullptr);
    EXPECT_FALSE(kept->runSequence("spin"));
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_F(ReaderRobustnessTest, LongChainsOfSequencesKeepTheirLinks) {
    const int count = 300;
    std::string seqs;
    for (int i = 0; i < count; ++i) {
        if (i) seqs += ",";
        // Each link but the last names a sequence listed later in the file, so links can't depend
        // on the target having been read already. The modulo makes s299 point to s0.
        seqs += R"({"name": "s)" + std::to_string(i) + R"(", "duration": 0.01, "next": "s)" +
                std::to_string((i + 1) % count) + "\"}";
    }
    write("Chain", R"({"root": {"kind": "Node"}, "autoPlay": "s0", "sequences": [)" + seqs + "]}");
    LayoutReader reader;
    RefPtr<Node> root(reader.readNode("Chain", nullptr));
    ASSERT_TRUE(root) << allErrors();
    scene->addChild(root.get());
    AnimationManager* m = reader.getAnimationManager();
    // One frame of 0.995 s covers 99 whole sequences of 0.01 s, which would reach s99. The limit
    // stops it after s0 to s63 have ended, leaving s64 running.
    TestHarness::step(1, 0.995f);
    EXPECT_EQ(m->getRunningSequenceName(), "s64") << "64 sequences at most end in one frame";
    m->runSequence("s298");
    // The time left over carries into the next sequence: s298 ends at 0.01 and s299 is 0.005 in.
    // Another 0.01 takes it past its end, so s0 is running. The half-step offsets keep the checks
    // away from exact boundaries, where float rounding could decide.
    TestHarness::step(1, 0.015f);
    EXPECT_EQ(m->getRunningSequenceName(), "s299");
    TestHarness::step(1, 0.01f);
    EXPECT_EQ(m->getRunningSequenceName(), "s0") << "the last links back to the first";
}

// Sub-documents that include each other ten times per level: refused once the load passes its
// node budget, with the place where it ran out.
TEST_F(ReaderRobustnessTest, AnIncludeFanOutStopsAtTheNodeBudget) {
    // Loaded in full from L0, this would be 1 + 10 + 100 + 1,000 + 10,000 + 100,000 = 111,111
    // nodes.
    layouttest::writeIncludeFanOut(dir.path(), "L", 5, R"({"kind": "Node"})");
    auto owner = makeRef<Taker>();
    // The same reader is used again after the refusal, so the node count must start afresh with
    // each load.
    LayoutReader reader;
    EXPECT_EQ(reader.readNode("L0", owner.get()), nullptr);
    ASSERT_TRUE(reader.getLastError().has_value());
    EXPECT_NE(reader.getLastError()->message.find("more than " + std::to_string(LayoutReader::kMaxNodesPerLoad) + " nodes"),
              std::string::npos)
        << reader.getLastError()->toString();
    EXPECT_FALSE(reader.getLastError()->place.empty());
    // Three levels (1,111 nodes) are well inside the budget.
    EXPECT_NE(reader.readNode("L2", owner.get()), nullptr) << allErrors();
}

// Members and handlers of sub-documents finished before the fault reach no one.
TEST_F(ReaderRobustnessTest, AFailedLoadAssignsNothing) {
    // "Part" is the first child of "Whole" and reads without fault; the unregistered class comes
    // after it. Assignments therefore have to be held back until the whole load has succeeded.
    write("Part", R"({"root": {"kind": "Node", "member": "part", "children": [
        {"kind": "Button", "member": "ok", "handlers": [{"name": "onOk"}]}]}})");
    write("Whole", R"({"root": {"kind": "Node", "children": [
        {"kind": "SubDocument", "file": "Part", "member": "partRoot"},
        {"kind": "Sprite", "class": "NotRegistered"}]}})");
    auto owner = makeRef<Taker>();
    EXPECT_EQ(LayoutReader::load("Whole", owner.get()), nullptr);
    EXPECT_EQ(owner->given, std::vector<std::string>{});
    // The same parts in a document that reads: all of them arrive.
    write("Good", R"({"root": {"kind": "Node", "children": [{"kind": "SubDocument", "file": "Part", "member": "partRoot"}]}})");
    EXPECT_NE(LayoutReader::load("Good", owner.get()), nullptr) << allErrors();
    // Children come before their parent, and a node's member before its handlers. The root of
    // "Part" is assigned twice: first under the name from its own document, then under the one
    // given by the including node.
    EXPECT_EQ(owner->given, (std::vector<std::string>{"member ok", "handler onOk", "member part", "member partRoot"}));
}

// A document that is only a sub-document keeps the included document's sequences, and adds its
// own; clashing names are refused.
TEST_F(ReaderRobustnessTest, ARootThatIsASubDocumentKeepsItsSequences) {
    write("Inner", R"({"root": {"kind": "Node", "id": "r"}, "autoPlay": "spin", "sequences": [
        {"name": "spin", "duration": 1, "next": "spin",
         "tracks": [{"node": "r", "property": "rotation", "keyframes": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]}]})");
    write("Wrapper", R"({"root": {"kind": "SubDocument", "file": "Inner"}})");
    write("Adds", R"({"root": {"kind": "SubDocument", "file": "Inner", "id": "w"}, "sequences": [
        {"name": "fade", "duration": 1, "tracks": [{"node": "w", "property": "opacity", "keyframes": [{"time": 0, "value": 0}]}]}]})");
    write("Clash", R"({"root": {"kind": "SubDocument", "file": "Inner"}, "sequences": [{"name": "spin", "duration": 2}]})");

    LayoutReader reader;
    RefPtr<Node> wrapper(reader.readNode("Wrapper", nullptr));
    ASSERT_TRUE(wrapper) << allErrors();
    AnimationManager* m = AnimationManager::forNode(wrapper.get());
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->hasSequence("spin"));
    EXPECT_EQ(m->getRunningSequenceName(), "spin") << "the inner auto-play still starts";
    scene->addChild(wrapper.get());
    TestHarness::step(1, 0.5f);
    // The wrapper's root is the included root itself, so the track on "r" turns it: half of the 1
    // s from 0 to 90 is 45.
    EXPECT_FLOAT_EQ(wrapper->getRotation(), 45);

    RefPtr<Node> adds(LayoutReader::load("Adds", nullptr));
    ASSERT_TRUE(adds) << allErrors();
    m = AnimationManager::forNode(adds.get());
    // The included document's sequences come first, then the outer document's own.
    EXPECT_EQ(m->getSequenceNames(), (std::vector<std::string>{"spin", "fade"}));
    EXPECT_TRUE(m->runSequence("fade"));
    // No frame is stepped in between: running the sequence applies the keyframe at time 0 at once.
    EXPECT_EQ(adds->getOpacity(), 0);

    EXPECT_EQ(LayoutReader::load("Clash", nullptr), nullptr);
    EXPECT_EQ(errorsContaining("Clash.json: /sequences/0/name: sequence \"spin\" is also a sequence of \"Inner.json\""), 1)
        << allErrors();
}

TEST_F(ReaderRobustnessTest, OneSidedZoomLimitsAreCheckedAgainstTheDefault) {
    struct Case {
        const char* limits;
        bool reads;
    };
    // The missing limit counts as 1. So maxScale 0.5 fails because 1 > 0.5, and minScale 2 fails
    // because 2 > 1, while minScale 0.5 gives the valid range 0.5 to 1.
    const Case cases[] = {
        {R"("maxScale": 0.5)", false}, {R"("minScale": 2)", false},  {R"("minScale": 0)", false},
        {R"("minScale": -1)", false},  {R"("maxScale": 0)", false},  {R"("minScale": 0.5)", true},
        {R"("maxScale": 3)", true},    {R"("minScale": 0.5, "maxScale": 2)", true},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"root": {"kind": "ScrollView", )") + c.limits + "}}";
        LayoutError error;
        EXPECT_EQ(LayoutDocument::parse(text, "z.json", error).has_value(), c.reads) << c.limits << ": " << error.toString();
        if (!c.reads) {
            EXPECT_EQ(error.toString(), "z.json: /root: zoom limits need 0 < minScale <= maxScale (each 1 when not given)");
        }
    }
}

// Picture and font names are asset names: the working directory is never looked at.
TEST_F(ReaderRobustnessTest, NamesResolveOnlyThroughTheSearchPaths) {
    testsupport::TempDir work;
    std::ofstream(work.path() / "stray.txt") << "not an asset";
    std::ofstream(dir.path() / "asset.txt") << "an asset";
    const auto before = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it has to be put back at the end. The
    // checks in between are EXPECTs, which carry on after a failure and so still reach that line.
    std::filesystem::current_path(work.path());
    auto& files = FileUtils::shared();
    // A name found nowhere still yields a path, built on the search directory, so a non-empty
    // result doesn't mean the file exists.
    EXPECT_EQ(files.fullPathForFilename("stray.txt"), dir.str() + "/stray.txt");
    EXPECT_FALSE(files.isFileExist("stray.txt"));
    EXPECT_FALSE(files.getDataFromFile("stray.txt").has_value());
    EXPECT_EQ(files.getDataFromFile("asset.txt").value_or(""), "an asset");
    EXPECT_EQ(files.getDataFromFile((work.path() / "stray.txt").string()).value_or(""), "not an asset")
        << "a full path is still read as it is";
    const auto paths = files.getSearchPaths();
    files.setSearchPaths({});
    EXPECT_EQ(files.fullPathForFilename("stray.txt"), "") << "no search paths: nothing, not the working directory";
    EXPECT_FALSE(files.getDataFromFile("stray.txt").has_value());
    files.setSearchPaths(paths);
    std::filesystem::current_path(before);
}

}  // namespace
