/*
 * Drives the dialogs and the plain modal layer with simulated taps, checking that they keep
 * touches from the screen behind, answer by event at most once and detach themselves on closing.
 * The fixture puts a counting button on the shared scene and has the recorder listen for both
 * answer keys, so a test can compare taps that got through with answers that were heard.
 * showDialog fills, shows and retains a dialog, because several tests read it after it has closed.
 * The remaining tests go round that helper to cover a dialog held by the scene alone, a document
 * that cannot be loaded, and the dimmer's reach.
 */
#include <fstream>
#include <string>
#include <vector>

#include "Layer/InfoDialogLayer.h"
#include "Scene/LoadingScene.h"
#include "ShellUiTest.h"
#include "TestPaths.h"
#include "UI/ModalLayer.h"
#include "platform/app/Director.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/LayerColor.h"
#include "platform/testing/TestHarness.h"

namespace shelltest {
namespace {

using layer::InfoDialogLayer;
using platform::ControlButton;
using platform::TestHarness;

class DialogLayerTest : public ShellUiTest {
protected:
    void SetUp() override {
        // recorder_ and scene_ belong to the base fixture, so its set-up runs before they are used
        // below.
        ShellUiTest::SetUp();
        // Both keys are heard in every test, so a test can show that the other answer was not
        // posted as well as that the expected one was.
        recorder_->listen(InfoDialogLayer::kOkKey);
        recorder_->listen(InfoDialogLayer::kCancelKey);
        // Something of the screen behind the dialog that reacts to taps.
        behind_ = ControlButton::create();
        behind_->setPreferredSize(platform::Size(60, 30));
        behind_->setPosition(platform::Point(40, 150));
        // The lambda needs no target object, hence the null. It counts on the fixture itself, and
        // only for a touch that is released inside the button.
        behind_->addTargetWithActionForControlEvents(
            nullptr, [this](platform::Ref*, platform::ControlEvent) { ++behindTaps_; },
            platform::ControlEvent::TouchUpInside);
        scene_->addChild(behind_);
    }

    /// Retained, so it can be looked at after it has closed.
    platform::RefPtr<InfoDialogLayer> showDialog(InfoDialogLayer* dialog) {
        // An ASSERT macro works only in a function returning void. This helper records the failure
        // instead and returns null, which the callers catch with ASSERT_TRUE.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        // MemberOfTheWrongKindIsReportedAndLeftUnset comes through here with no title label bound,
        // so setTitle has to cope with a missing member.
        dialog->setTitle("Buy this?");
        dialog->setBody("It costs 100 G.");
        dialog->show();
        // The reference is taken before a frame runs and the autorelease pool drains. Once the
        // dialog has left its parent, this reference is what keeps it readable.
        return platform::RefPtr<InfoDialogLayer>(dialog);
    }

    // Not retained here: the scene holds the button as its child.
    ControlButton* behind_ = nullptr;
    int behindTaps_ = 0;
};

TEST_F(DialogLayerTest, SwallowsTapsOutsideItsButtonsWhileAButtonInsideResponds) {
    // Without this first tap, a button that reacts to nothing would also leave the count unchanged
    // later and the test would prove nothing.
    TestHarness::tap(behind_);
    ASSERT_EQ(behindTaps_, 1) << "the screen behind must take taps without a dialog";

    auto dialog = showDialog(InfoDialogLayer::create());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getParent(), scene_);
    // The middle of the 320 by 480 window whose edges are checked below.
    EXPECT_EQ(dialog->getPosition(), platform::Point(160, 240));
    EXPECT_EQ(dialog->getZOrder(), 200);
    // The buttons' priority is one below the dialog's, -357 against -356. ModalLayer keeps the
    // same step of one further down, -257 against -256, so layer and buttons have to move together
    // if either number changes.
    EXPECT_EQ(dialog->getTouchPriority(), -356);
    EXPECT_EQ(dialog->getOkButton()->getTouchPriority(), -357);
    EXPECT_EQ(dialog->getCancelButton()->getTouchPriority(), -357);
    // One dimmer, under the layout, reaching past every edge of the window.
    int dimmers = 0;
    // Children are counted rather than stopping at the first match, so a second dimmer, which
    // would darken the screen twice, fails the test.
    for (const auto& child : dialog->getChildren()) {
        auto* dimmer = platform::dyncast<platform::LayerColor>(child.get());
        if (!dimmer) continue;
        ++dimmers;
        EXPECT_EQ(dimmer->getOpacity(), 100);
        EXPECT_EQ(dimmer->getColor(), (platform::Color3B{0, 0, 0}));
        EXPECT_LT(dimmer->getZOrder(), dialog->getLayoutRoot()->getZOrder());
        // The dimmer's position is in the dialog's coordinates, so the dialog converts it. It is
        // read as the lower left corner, and adding the content size gives the upper right one.
        // With the dialog at (160, 240) and no scaling, the dimmer has to start at (-160, -240) or
        // lower to pass.
        const platform::Point low = dialog->convertToWorldSpace(dimmer->getPosition());
        const platform::Point high = dialog->convertToWorldSpace(
            dimmer->getPosition() + platform::Point(dimmer->getContentSize().width, dimmer->getContentSize().height));
        EXPECT_LE(low.x, 0);
        EXPECT_LE(low.y, 0);
        EXPECT_GE(high.x, 320);
        EXPECT_GE(high.y, 480);
    }
    EXPECT_EQ(dimmers, 1);

    TestHarness::tap(behind_);
    // An empty spot near the lower right corner: a tap outside the buttons must neither answer nor
    // close the dialog.
    TestHarness::tapAt(platform::Point(300, 20));
    EXPECT_EQ(behindTaps_, 1);
    EXPECT_TRUE(recorder_->heard.empty());
    EXPECT_EQ(dialog->getParent(), scene_);

    // The 7 has to come back through the event's object, which shows that a listener can tell from
    // the type which question was answered.
    dialog->setType(7);
    TestHarness::tap(dialog->getOkButton());
    ASSERT_EQ(recorder_->count(InfoDialogLayer::kOkKey), 1);
    EXPECT_EQ(recorder_->count(InfoDialogLayer::kCancelKey), 0);
    // The sound event is recorded in the same list, so finding the dialog at the front also fixes
    // the order: the answer is posted before "se_start".
    const auto& answer = recorder_->heard.front();
    EXPECT_EQ(answer.object, dialog.get());
    EXPECT_EQ(platform::dyncast<InfoDialogLayer>(answer.object)->getType(), 7);
    EXPECT_EQ(recorder_->count("se_start"), 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Buttons must therefore be fetched before the tap that closes the dialog; afterwards the
    // getters give null.
    EXPECT_EQ(dialog->getOkButton(), nullptr) << "members are released on closing";

    TestHarness::tap(behind_);
    EXPECT_EQ(behindTaps_, 2) << "the screen takes taps again once the dialog is gone";
}

TEST_F(DialogLayerTest, EachAnswerClosesWithOrWithoutTheSound) {
    struct Case {
        const char* what;
        bool cancel;
        bool closeSound;
    } cases[] = {
        {"OK", false, true},
        {"Cancel", true, true},
        {"OK without sound", false, false},
        {"Cancel without sound", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder outlives one pass, so it is emptied here to let the counts below start from
        // zero.
        recorder_->heard.clear();
        auto dialog = showDialog(InfoDialogLayer::create());
        ASSERT_TRUE(dialog);
        // Rows with the sound leave setCloseSE alone, so they also check that the sound is on by
        // default.
        if (!c.closeSound) dialog->setCloseSE(false);
        TestHarness::tap(c.cancel ? dialog->getCancelButton() : dialog->getOkButton());
        const char* key = c.cancel ? InfoDialogLayer::kCancelKey : InfoDialogLayer::kOkKey;
        EXPECT_EQ(recorder_->count(key), 1);
        EXPECT_EQ(recorder_->count("se_start"), c.closeSound ? 1 : 0);
        EXPECT_EQ(dialog->getParent(), nullptr);
        // A late second answer from the same dialog is not posted again.
        dialog->onOk();
        // Both handlers run here on a dialog that has left its parent and released its members, so
        // they must not touch its buttons or labels unchecked.
        dialog->onCancel();
        // The tap accounts for the 1. Adding both keys catches a late answer of either kind, which
        // would raise the sum to 2 or more.
        EXPECT_EQ(recorder_->count(InfoDialogLayer::kOkKey) + recorder_->count(InfoDialogLayer::kCancelKey), 1);
    }
}

TEST_F(DialogLayerTest, SingleButtonDialogHasNoCancel) {
    auto dialog = showDialog(InfoDialogLayer::createSingle());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getCancelButton(), nullptr);
    // There is no cancel button to label, so this call has to do nothing rather than fail.
    dialog->setCancelLabel("Never");
    dialog->setOKLabel("Close");
    ASSERT_NE(dialog->getOkButton(), nullptr);
    EXPECT_EQ(dialog->getOkButton()->getTitleForState(platform::ControlState::Normal), "Close");
    EXPECT_EQ(dialog->getTitle()->getString(), "Buy this?");
    TestHarness::tap(dialog->getOkButton());
    EXPECT_EQ(recorder_->count(InfoDialogLayer::kOkKey), 1);
}

TEST_F(DialogLayerTest, MemberOfTheWrongKindIsReportedAndLeftUnset) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "BadDialog.json").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before create reads it. The document names a Sprite as "title", where the dialog
    // expects a label, while "body" has the right kind.
    std::ofstream(path) << R"({"format": 1, "root": {"kind": "Node", "children": [
        {"kind": "Sprite", "member": "title", "file": "kivoResources/alchemy/ui/icon_new.png"},
        {"kind": "TtfLabel", "member": "body", "text": "", "font": "kivoResources/font/mplus-2c-heavy.ttf", "fontSize": 10},
        {"kind": "Button", "member": "closeButton", "titles": {"normal": "x"}, "preferredSize": [40, 40],
         "position": [100, 60], "handlers": [{"name": "onClose"}]}]}})";

    auto dialog = showDialog(InfoDialogLayer::create(path.c_str()));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getTitle(), nullptr);
    // One bad member must not stop the others from being bound.
    EXPECT_NE(dialog->getBody(), nullptr);
    // One matching entry is enough. It is recognised by the source file's name and the " line:"
    // part, so the rest of the wording may change freely.
    bool reported = false;
    for (const std::string& e : errors_)
        reported |= e.find("InfoDialogLayer.cpp function:") != std::string::npos && e.find(" line:") != std::string::npos;
    EXPECT_TRUE(reported);

    // The layout's own close button closes without an answer.
    platform::Node* close = TestHarness::findByName(dialog.get(), "closeButton");
    ASSERT_NE(close, nullptr);
    TestHarness::tap(close);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Closing this way plays the sound like an answer does, but posts neither key.
    EXPECT_EQ(recorder_->count(InfoDialogLayer::kOkKey) + recorder_->count(InfoDialogLayer::kCancelKey), 0);
    EXPECT_EQ(recorder_->count("se_start"), 1);
}

TEST_F(DialogLayerTest, DialogThatOnlyTheScreenHoldsClosesCleanly) {
    // Kept as a raw pointer on purpose of the test: a RefPtr, as showDialog returns, would be a
    // second holder and hide a lifetime error.
    InfoDialogLayer* dialog = InfoDialogLayer::create();
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    step();  // the autorelease pool lets go; the screen is the only holder now
    platform::Node* ok = TestHarness::findByName(scene_, "okButton");
    ASSERT_NE(ok, nullptr);
    // The tap makes the dialog leave its last holder from within its own button's handler, so it
    // has to stay alive until that handler has returned. The dialog pointer must not be used from
    // here on, which is why the check below searches the scene by name.
    TestHarness::tap(ok);
    step();
    EXPECT_EQ(recorder_->count(InfoDialogLayer::kOkKey), 1);
    EXPECT_EQ(TestHarness::findByName(scene_, "okButton"), nullptr);
}

TEST_F(DialogLayerTest, ShowGoesToTheScreenSceneNavigationRegistered) {
    // While a transition runs, the running scene is not the screen the player is on.
    BareScene* screen = BareScene::create();
    // This screen is not in the running scene, so it needs a holder of its own for the length of
    // the test.
    platform::RefPtr<BareScene> keep(screen);
    scene::LoadingScene::currentScene = screen;
    auto dialog = showDialog(InfoDialogLayer::create());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getParent(), screen);
    // The pointer is static and outlives the test; left set, it would draw later dialogs to this
    // screen instead of the running scene.
    scene::LoadingScene::currentScene = nullptr;
}

TEST_F(DialogLayerTest, MissingDocumentGivesNoDialog) {
    // A failed load must give null, not a dialog with nothing in it, since callers test the
    // pointer before they call show.
    EXPECT_EQ(InfoDialogLayer::create("kivo/alchemy/dialog/NoSuchDialog"), nullptr);
}

TEST_F(DialogLayerTest, ModalLayerDimsOnceAndKeepsTouchesToItself) {
    myui::ModalLayer* modal = myui::ModalLayer::create();
    ControlButton* inside = ControlButton::create();
    inside->setPreferredSize(platform::Size(60, 30));
    inside->setPosition(platform::Point(200, 300));
    int insideTaps = 0;
    inside->addTargetWithActionForControlEvents(
        nullptr, [&](platform::Ref*, platform::ControlEvent) { ++insideTaps; }, platform::ControlEvent::TouchUpInside);
    modal->addChild(inside);
    modal->setBackLayer();
    // The second call must find the first dimmer and add nothing; two layers of opacity 100 would
    // look darker than one.
    modal->setBackLayer();
    int dimmers = 0;
    for (const auto& child : modal->getChildren()) {
        if (auto* dimmer = platform::dyncast<platform::LayerColor>(child.get())) {
            ++dimmers;
            EXPECT_EQ(dimmer->getOpacity(), 100);
            EXPECT_EQ(dimmer->getColor(), (platform::Color3B{0, 0, 0}));
        }
    }
    EXPECT_EQ(dimmers, 1);
    EXPECT_TRUE(modal->hasBackLayer());

    scene_->addChild(modal);
    // Read once the layer is in the scene, with the button added to it beforehand.
    EXPECT_EQ(modal->getTouchPriority(), -256);
    EXPECT_EQ(inside->getTouchPriority(), -257);
    TestHarness::tap(behind_);
    // Zero here, unlike in the dialog test, because nothing has tapped the button behind earlier
    // in this test.
    EXPECT_EQ(behindTaps_, 0);
    TestHarness::tap(inside);
    EXPECT_EQ(insideTaps, 1);
}

// Windows sit above the screen's centre or at its corner; their dimmer must still reach every edge,
// or a band at the bottom shows undimmed.
TEST_F(DialogLayerTest, ModalDimmerCoversTheScreenWhereverTheLayerSits) {
    const platform::Size visible = platform::Director::getInstance().getVisibleSize();
    // On a 320 by 480 screen these are (160, 240), (160, 284) and (0, 0). The second needs the
    // dimmer to reach 284 points below the layer's origin, more than half the screen's height.
    for (const platform::Point& at : {platform::Point(visible.width / 2, visible.height / 2),
                                      platform::Point(visible.width / 2, visible.height / 2 + 44),
                                      platform::Point(0, 0)}) {
        SCOPED_TRACE(testing::PrintToString(std::vector<float>{at.x, at.y}));
        myui::ModalLayer* modal = myui::ModalLayer::create();
        // The dimmer is made before the layer has a position or a parent, so its size cannot
        // depend on where the layer ends up.
        modal->setBackLayer();
        modal->setPosition(at);
        scene_->addChild(modal);
        platform::LayerColor* dimmer = nullptr;
        for (const auto& child : modal->getChildren())
            if (auto* layer = platform::dyncast<platform::LayerColor>(child.get())) dimmer = layer;
        ASSERT_NE(dimmer, nullptr);
        const platform::Size size = dimmer->getContentSize();
        // The dimmer converts its own corners, so its position, anchor and scale and those of its
        // parents are all taken into account.
        const platform::Point lowerLeft = dimmer->convertToWorldSpace(platform::Point(0, 0));
        const platform::Point upperRight = dimmer->convertToWorldSpace(platform::Point(size.width, size.height));
        EXPECT_LE(lowerLeft.x, 0);
        EXPECT_LE(lowerLeft.y, 0);
        EXPECT_GE(upperRight.x, visible.width);
        EXPECT_GE(upperRight.y, visible.height);
        // Takes this layer away before the next position is tried, so the modals do not pile up on
        // the scene.
        modal->removeFromParent();
    }
}

}  // namespace
}  // namespace shelltest
