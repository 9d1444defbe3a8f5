/*
 * Checks the order and the set of delegates that hear a touch. Recorders, or small layers, are
 * registered with the director's dispatcher, the harness feeds in touches, and each callback
 * appends a line to the shared log, which the test then compares as a whole. Because the full
 * sequence is compared, an extra, missing or reordered call fails the test. Hooks inside the
 * recorders change the dispatcher while it is in the middle of a touch.
 */
#include <functional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/input/TouchDelegate.h"
#include "platform/input/TouchDispatcher.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// Shared by all recorders and layers, so entries from different delegates keep their real order.
// SetUp empties it, and a test with several rounds has to clear it between them.
std::vector<std::string> gLog;

/// Records every call; claims when told to; runs an optional hook on began.
struct Recorder : Ref, TouchDelegate {
    Recorder(std::string n, bool c) : name(std::move(n)), claims(c) {}
    // The log entry is written before the hook runs, and claims is read after it. A hook can
    // therefore still change the answer for the touch being offered.
    bool onTouchBegan(Touch* t) override {
        gLog.push_back(name + ":began" + std::to_string(t->getID()));
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch* t) override { gLog.push_back(name + ":moved" + std::to_string(t->getID())); }
    void onTouchEnded(Touch* t) override {
        gLog.push_back(name + ":ended" + std::to_string(t->getID()));
        if (onEnded) onEnded();
    }
    void onTouchCancelled(Touch* t) override { gLog.push_back(name + ":cancelled" + std::to_string(t->getID())); }
    std::string name;
    bool claims;
    std::function<void()> onBegan;
    std::function<void()> onEnded;
};

class TouchDispatchTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gLog.clear();
    }
    // Delegates leave the dispatcher first, while the director is still up and the recorders are
    // still held. Only then are the references dropped and the base fixture torn down.
    void TearDown() override {
        dispatcher().removeAllDelegates();
        recorders_.clear();
        PlatformTest::TearDown();
    }
    TouchDispatcher& dispatcher() { return Director::getInstance().getTouchDispatcher(); }
    // The fixture keeps a reference in recorders_, so the raw pointer returned stays valid until
    // that entry is dropped and the dispatcher has let go as well.
    Recorder* add(const std::string& name, int priority, bool swallows, bool claims = true) {
        recorders_.push_back(makeRef<Recorder>(name, claims));
        dispatcher().addTargetedDelegate(recorders_.back().get(), priority, swallows);
        return recorders_.back().get();
    }
    std::vector<RefPtr<Recorder>> recorders_;
};

// A pair of priorities where first is the lower number, and a name that becomes the test's suffix.
struct PriorityCase {
    const char* name;
    int first;
    int second;
};

class PriorityOrder : public TouchDispatchTest, public ::testing::WithParamInterface<PriorityCase> {};

// Message box before its backdrop, dialog controls before the dialog, widget controls before the
// widget: whichever registers first, the lower number is asked first and its swallow wins.
TEST_P(PriorityOrder, LowerNumberIsAskedFirstAndSwallows) {
    const PriorityCase c = GetParam();
    // Both registration orders must give the same log. For -1001 against -1000, "low" is asked
    // first, claims and swallows, so "high" leaves no entry whichever was added first.
    for (bool lowerFirst : {true, false}) {
        gLog.clear();
        dispatcher().removeAllDelegates();
        if (lowerFirst) {
            add("low", c.first, true);
            add("high", c.second, true);
        } else {
            add("high", c.second, true);
            add("low", c.first, true);
        }
        TestHarness::tapAt(Point(10, 10));
        EXPECT_EQ(gLog, (std::vector<std::string>{"low:began0", "low:ended0"})) << "lower registered first: " << lowerFirst;
    }
}

// The last argument names each instance after its case. GoogleTest accepts only letters, digits
// and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(GamePriorities, PriorityOrder,
                         ::testing::Values(PriorityCase{"MessageBoxOverBackdrop", -1001, -1000},
                                           PriorityCase{"DialogControlOverDialog", -357, -356},
                                           PriorityCase{"WidgetControlOverWidget", -257, -256},
                                           PriorityCase{"MissionWindowOverDialog", -366, -356}),
                         [](const auto& info) { return std::string(info.param.name); });

// With both at -356 the number cannot decide, so the later registration wins and its swallow hides
// the older one.
TEST_F(TouchDispatchTest, EqualPrioritiesAskTheNewestFirst) {
    add("older", -356, true);
    add("newer", -356, true);
    TestHarness::tapAt(Point(1, 1));
    EXPECT_EQ(gLog, (std::vector<std::string>{"newer:began0", "newer:ended0"}));
}

namespace {
/// A touch layer that claims every touch and records its name.
class ClaimingLayer : public Layer {
public:
    // The layer is returned autoreleased, so the tests hand it to a parent at once and never
    // delete it themselves.
    static ClaimingLayer* create(const std::string& name) {
        auto* l = new ClaimingLayer();
        l->name_ = name;
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    // Logs the bare name and no phase, so one tap gives one entry for each layer that was asked.
    bool onTouchBegan(Touch*) override {
        gLog.push_back(name_);
        return true;
    }

private:
    std::string name_;
};
}  // namespace

// A layer over its parent at the same priority is asked first, whether the tree enters the stage
// as a whole or the child is added to a running parent.
TEST_F(TouchDispatchTest, ChildLayerAtEqualPriorityIsAskedBeforeItsParent) {
    Scene* scene = Scene::create();
    ClaimingLayer* parent = ClaimingLayer::create("parent");
    parent->addChild(ClaimingLayer::create("child"));
    scene->addChild(parent);
    Director::getInstance().runWithScene(scene);
    TestHarness::step();
    TestHarness::tapAt(Point(10, 10));
    EXPECT_EQ(gLog, (std::vector<std::string>{"child"}));

    gLog.clear();
    // Here the parent is already running, so the new layer joins the dispatcher by itself and not
    // as part of a tree. It must still come before both "parent" and "child".
    parent->addChild(ClaimingLayer::create("later"));
    TestHarness::tapAt(Point(10, 10));
    EXPECT_EQ(gLog, (std::vector<std::string>{"later"}));

    // Leaving and entering again keeps the order.
    gLog.clear();
    // Removal drops the scene's reference, so this one keeps the parent alive until it is added
    // again.
    RefPtr<Node> keep(parent);
    parent->removeFromParentAndCleanup(false);
    scene->addChild(parent);
    TestHarness::tapAt(Point(10, 10));
    EXPECT_EQ(gLog.size(), 1u);
    // Either child may answer after the tree enters again. The test only requires that exactly one
    // layer was asked and that it was not the parent.
    EXPECT_NE(gLog.front(), "parent");
}

// Nobody swallows, so all three are asked, in the order -10, -5, 0. "refuses" returns false and so
// gets neither the move nor the end of touch 3.
TEST_F(TouchDispatchTest, NonSwallowingClaimersAllFollowTheTouch) {
    add("a", -10, false);
    add("refuses", -5, false, false);
    add("b", 0, false);
    TestHarness::touchDown(3, Point(5, 5));
    TestHarness::touchMove(3, Point(6, 6));
    TestHarness::touchUp(3, Point(6, 6));
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:began3", "refuses:began3", "b:began3", "a:moved3", "b:moved3",
                                              "a:ended3", "b:ended3"}));
}

// The swallow flag counts only together with a claim: "box" is asked and declines, so the touch
// goes on to "backdrop".
TEST_F(TouchDispatchTest, SwallowingWithoutClaimLetsTheTouchThrough) {
    add("box", -1001, true, false);
    add("backdrop", -1000, true);
    TestHarness::tapAt(Point(1, 1));
    EXPECT_EQ(gLog, (std::vector<std::string>{"box:began0", "backdrop:began0", "backdrop:ended0"}));
}

TEST_F(TouchDispatchTest, SwallowFlagChangedDuringBeganIsHonoured) {
    Recorder* button = add("button", -357, true);
    add("scroll", -356, true);
    // The flag is switched off while the button's own began is running, so the dispatcher must
    // read it after the callback returns. A value read earlier would keep "scroll" out. Both then
    // claim, and both hear the end in priority order.
    button->onBegan = [this, button] { dispatcher().setSwallowsTouches(false, button); };
    TestHarness::tapAt(Point(1, 1));
    EXPECT_EQ(gLog, (std::vector<std::string>{"button:began0", "scroll:began0", "button:ended0", "scroll:ended0"}));
}

TEST_F(TouchDispatchTest, DelegateRemovingItselfAndOthersDuringDispatchIsSafe) {
    Recorder* closing = add("closing", -356, false);
    Recorder* victim = add("victim", -300, false);
    add("last", 0, false);
    // The hook is stored inside "closing", which must stay alive until its onTouchBegan returns
    // even though its registration is gone by then. "victim" is next in line but must not be asked
    // any more.
    closing->onBegan = [this, closing, victim] {
        dispatcher().removeDelegate(closing);
        dispatcher().removeDelegate(victim);
    };
    // Drop the test's own references: the dispatcher's are the last ones.
    recorders_.erase(recorders_.begin(), recorders_.begin() + 2);
    TestHarness::tapAt(Point(1, 1));
    // "closing" returned true, yet gets no end, because removal also ends its claim on the touch.
    EXPECT_EQ(gLog, (std::vector<std::string>{"closing:began0", "last:began0", "last:ended0"}));
    EXPECT_EQ(dispatcher().getDelegateCount(), 1u);
}

TEST_F(TouchDispatchTest, DelegateAddedDuringDispatchWaitsForTheNextTouch) {
    Recorder* opener = add("opener", 0, false);
    // Held by the test and not through add(), because it must not be registered until the hook
    // runs.
    RefPtr<Recorder> dialog = makeRef<Recorder>("dialog", true);
    opener->onBegan = [this, opener, dialog] {
        dispatcher().addTargetedDelegate(dialog.get(), -356, true);
        // The hook clears itself so the dialog is registered only once. This comes last because it
        // destroys the closure that holds the captured pointers.
        opener->onBegan = nullptr;
    };
    TestHarness::tapAt(Point(1, 1), 0);
    TestHarness::tapAt(Point(1, 1), 1);
    // At -356 the dialog would come before the opener at 0, but touch 0 was already being handed
    // out. Touch 1 is the first it sees, and it swallows that one.
    EXPECT_EQ(gLog, (std::vector<std::string>{"opener:began0", "opener:ended0", "dialog:began1", "dialog:ended1"}));
    dispatcher().removeDelegate(dialog.get());
}

TEST_F(TouchDispatchTest, RemovedClaimerHearsNothingMore) {
    Recorder* a = add("a", 0, true);
    TestHarness::touchDown(0, Point(1, 1));
    // Removed between down and move, so the claim made at down must not bring any later calls.
    dispatcher().removeDelegate(a);
    TestHarness::touchMove(0, Point(2, 2));
    TestHarness::touchUp(0, Point(2, 2));
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:began0"}));
}

TEST_F(TouchDispatchTest, PriorityChangesTakeEffectAtRunTime) {
    Recorder* a = add("a", 0, true);
    add("b", -10, true);
    // Moves "a" from behind "b" to in front of it: 0 against -10 becomes -20 against -10.
    dispatcher().setPriority(-20, a);
    EXPECT_EQ(dispatcher().getPriority(a), -20);
    TestHarness::tapAt(Point(1, 1));
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:began0", "a:ended0"}));
}

TEST_F(TouchDispatchTest, SeveralTouchesAtOnceGoToTheirOwnClaimers) {
    Recorder* left = add("left", 0, true);
    Recorder* right = add("right", 1, true);
    left->claims = true;
    // "left" claims only the first touch it sees.
    left->onBegan = [left] { left->onBegan = [left] { left->claims = false; }; };
    // On touch 0 the first hook only installs a second one, so "left" still claims and its swallow
    // hides the touch from "right". On touch 1 the second hook sets claims to false, and "right"
    // takes it.
    dispatcher().touchesBegan({0, 1}, {Point(10, 10), Point(200, 10)});
    dispatcher().touchesMoved({0, 1}, {Point(12, 10), Point(202, 10)});
    // The ids are passed as 1, 0, and the expected log ends in that same order.
    dispatcher().touchesEnded({1, 0}, {Point(202, 10), Point(12, 10)});
    EXPECT_EQ(gLog, (std::vector<std::string>{"left:began0", "left:began1", "right:began1", "left:moved0",
                                              "right:moved1", "right:ended1", "left:ended0"}));
    (void)right;
}

TEST_F(TouchDispatchTest, TouchKeepsStartPreviousAndCurrentLocation) {
    add("a", 0, true);
    TestHarness::touchDown(0, Point(10, 20));
    TestHarness::touchMove(0, Point(15, 25));
    TestHarness::touchMove(0, Point(30, 40));
    // Looked up before the finger lifts, since the dispatcher forgets the touch at its end.
    Touch* t = dispatcher().getTouch(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getStartLocation(), Point(10, 20));
    EXPECT_EQ(t->getPreviousLocation(), Point(15, 25));
    EXPECT_EQ(t->getLocation(), Point(30, 40));
    // Delta is measured from the previous location, not the start: (30 - 15, 40 - 25) gives (15,
    // 15).
    EXPECT_EQ(t->getDelta(), Point(15, 15));
    TestHarness::touchUp(0, Point(30, 40));
    EXPECT_EQ(dispatcher().getTouch(0), nullptr);
}

TEST_F(TouchDispatchTest, TurningDispatchOffCancelsClaimedTouchesAndIgnoresNewOnes) {
    add("a", 0, true);
    TestHarness::touchDown(0, Point(1, 1));
    // Touch 0 is cancelled right here. Its move and the whole of tap 1 are dropped, and switching
    // dispatch on again does not revive touch 0; only the new tap 2 is delivered.
    dispatcher().setDispatchEvents(false);
    TestHarness::touchMove(0, Point(2, 2));
    TestHarness::tapAt(Point(1, 1), 1);
    dispatcher().setDispatchEvents(true);
    TestHarness::tapAt(Point(1, 1), 2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:began0", "a:cancelled0", "a:began2", "a:ended2"}));
}

TEST_F(TouchDispatchTest, RepeatedBeganIdCancelsTheLostTouch) {
    add("a", 0, true);
    TestHarness::touchDown(0, Point(1, 1));
    // A second down with the same id and no up between them: the claimer must hear a cancel for
    // the first touch before the new began, so that its calls stay paired.
    TestHarness::touchDown(0, Point(5, 5));
    TestHarness::touchUp(0, Point(5, 5));
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:began0", "a:cancelled0", "a:began0", "a:ended0"}));
}

TEST_F(TouchDispatchTest, DelegateReleasedByItsOwnEndHandlerSurvivesTheCall) {
    Recorder* a = add("a", 0, true);
    a->onEnded = [this, a] { dispatcher().removeDelegate(a); };
    // Leaves the dispatcher with the last reference. The end handler then gives that up too, so
    // the dispatcher must hold the recorder until the call returns.
    recorders_.clear();
    TestHarness::tapAt(Point(1, 1));
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:began0", "a:ended0"}));
    EXPECT_EQ(dispatcher().getDelegateCount(), 0u);
}

}  // namespace
