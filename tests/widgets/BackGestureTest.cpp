/*
 * Checks which button the back gesture presses, and when it must press none. Each test opens
 * windows or dialogs in the fixture's scene, registers a recorder for the events their buttons
 * send, and performs the gesture on the scene. The gesture's return value and the recorded keys
 * are compared together, so a press that is reported but not carried out, or carried out on the
 * wrong button, fails. The later tests cover stacked windows, buttons that cannot be tapped, and
 * the time when touches are switched off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Layer/InfoDialogLayer.h"
#include "UI/BackGesture.h"
#include "UI/ModalLayer.h"
#include "UI/NumPad.h"
#include "UI/TabWindow.h"
#include "WidgetFixture.h"
#include "platform/scene/ControlButton.h"

using platform::TestHarness;

namespace {

constexpr const char* kWindowLayout = "kivo/alchemy/parts/TabWindow";

class BackGestureTest : public WidgetTest {
protected:
    // The window is only added here, at order 10; the caller still has to call show(), after any
    // change to its buttons. Tests that need something above it use a higher order, such as 50.
    myui::TabWindow* openWindow() {
        myui::TabWindow* window = myui::TabWindow::create(kWindowLayout);
        window->setPosition(160, 240);
        scene()->addChild(window, 10);
        return window;
    }
    // Returns the dialog it was given so that a case can go on to disable or hide its Cancel
    // button in the same expression.
    layer::InfoDialogLayer* openDialog(layer::InfoDialogLayer* dialog) {
        dialog->setTitle("Sell it?");
        dialog->show();
        return dialog;
    }
    /// The bus keys the gesture caused, without the sound requests.
    std::vector<std::string> pressBack(EventRecorder* recorder, bool expectPressed) {
        // Clearing first limits the result to this one press, so a test can use the same recorder
        // for several presses in a row.
        recorder->heard.clear();
        EXPECT_EQ(myui::BackGesture::perform(scene()), expectPressed);
        std::vector<std::string> keys = recorder->keys();
        // Sound requests travel on the same bus as the button events; left in, they would break
        // the exact comparisons with a single key.
        std::erase(keys, "se_start");
        return keys;
    }
    // The finish and OK keys are listened for although no test expects them: if the gesture
    // pressed the confirming button instead, the key would appear in the result rather than go
    // unnoticed.
    EventRecorder* listenAll() {
        return listen({"TabWindow::onBack()", "TabWindow::onClose()", "TabWindow::onFinish()",
                       myui::NumPad::kCancelEvent, myui::NumPad::kFinishEvent, layer::InfoDialogLayer::kOkKey,
                       layer::InfoDialogLayer::kCancelKey});
    }
};

TEST_F(BackGestureTest, PressesTheBackLikeButtonOfEachKindOfWindow) {
    struct Case {
        const char* what;
        std::function<void()> open;
        std::string heard;
    };
    const std::vector<Case> cases = {
        // Back goes before Close when the window shows both.
        {"tab window showing its back button",
         [this] {
             myui::TabWindow* window = openWindow();
             // The layout hides this button, so it has to be shown for the case where both Back
             // and Close could be chosen.
             window->setVisibleBackButton(true);
             window->show(1);
         },
         "TabWindow::onBack()"},
        {"tab window as its layout has it (back hidden): its cancel (close) button",
         [this] { openWindow()->show(1); }, "TabWindow::onClose()"},
        // The pad's Cancel has no member name: it is found by its handler.
        {"number pad", [this] { scene()->addChild(myui::NumPad::create()); }, myui::NumPad::kCancelEvent},
        {"question dialog", [this] { openDialog(layer::InfoDialogLayer::create()); },
         layer::InfoDialogLayer::kCancelKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        TestHarness::step();
        EventRecorder* recorder = listenAll();
        // Comparing the whole list demands exactly one event: Back followed by Close would fail
        // just as a missing Back does.
        EXPECT_EQ(pressBack(recorder, true), std::vector<std::string>{c.heard});
        TestHarness::step();
        scene()->removeAllChildren();
        // Each round registers a recorder of its own, so the old one is taken off the bus before
        // the next window opens.
        event::EventManager::sharedManager()->removeListener(recorder);
    }
}

TEST_F(BackGestureTest, AnswersTheTopmostDialogBeforeTheWindowUnderIt) {
    myui::TabWindow* window = openWindow();
    window->show(1);
    // The reference keeps the dialog alive after it leaves the scene; without it, asking for its
    // parent after the press could read a freed object.
    platform::RefPtr<layer::InfoDialogLayer> dialog(openDialog(layer::InfoDialogLayer::create()));
    TestHarness::step();
    EventRecorder* recorder = listenAll();

    EXPECT_EQ(pressBack(recorder, true), std::vector<std::string>{layer::InfoDialogLayer::kCancelKey});
    // No frame is stepped after the press, so the dialog must have left its parent by the time the
    // gesture returns.
    EXPECT_EQ(dialog->getParent(), nullptr) << "the answered dialog closes";
    EXPECT_EQ(window->getParent(), scene()) << "the window under it stays";

    // The same gesture now reaches the window, because the dialog above it is gone. One press
    // closes one layer: dialog, then window, then nothing.
    EXPECT_EQ(pressBack(recorder, true), std::vector<std::string>{"TabWindow::onClose()"});
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_TRUE(pressBack(recorder, false).empty()) << "with nothing open the gesture does nothing";
}

// A topmost layer without a usable back button still blocks the gesture. The window below could
// answer with its close button in every case here, so an event or a lost child means that the
// gesture went through to it.
TEST_F(BackGestureTest, DoesNothingWhenTheTopmostWindowOffersNoEnabledBackButton) {
    struct Case {
        const char* what;
        std::function<void()> openOnTop;
    };
    const std::vector<Case> cases = {
        // A modal dialog with OK only: Esc must not reach the window under it.
        {"OK-only dialog", [this] { openDialog(layer::InfoDialogLayer::createSingle()); }},
        {"modal layer without buttons", [this] { scene()->addChild(myui::ModalLayer::create(), 50); }},
        {"dialog whose Cancel is disabled",
         [this] { openDialog(layer::InfoDialogLayer::create())->getCancelButton()->setEnabled(false); }},
        {"dialog whose Cancel is hidden",
         [this] { openDialog(layer::InfoDialogLayer::create())->getCancelButton()->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        myui::TabWindow* window = openWindow();
        window->show(1);
        c.openOnTop();
        TestHarness::step();
        // Counted after the dialog or layer is open and a frame has passed, so that only a change
        // made by the gesture can alter it.
        const std::size_t open = scene()->getChildrenCount();
        EventRecorder* recorder = listenAll();
        // An empty list also rules out OK being pressed in place of a missing, disabled or hidden
        // Cancel.
        EXPECT_TRUE(pressBack(recorder, false).empty());
        EXPECT_EQ(scene()->getChildrenCount(), open) << "nothing closed";
        scene()->removeAllChildren();
        event::EventManager::sharedManager()->removeListener(recorder);
    }
}

TEST_F(BackGestureTest, IgnoresHiddenWindowsAndPlainButtons) {
    // A hidden window's buttons cannot be tapped, so the gesture cannot press them either.
    myui::TabWindow* hidden = openWindow();
    // Shown first and then hidden, so its close button is set up as in an open window and only the
    // window's visibility keeps it from being found.
    hidden->show(1);
    hidden->setVisible(false);
    platform::ControlButton* plain = platform::ControlButton::create();
    plain->setPreferredSize(platform::Size(60, 30));
    plain->setPosition(160, 100);
    int plainTaps = 0;
    plain->addTargetWithActionForControlEvents(
        nullptr, [&plainTaps](platform::Ref*, platform::ControlEvent) { ++plainTaps; },
        platform::ControlEvent::TouchUpInside);
    scene()->addChild(plain, 20);
    EventRecorder* recorder = listenAll();
    EXPECT_TRUE(pressBack(recorder, false).empty());
    EXPECT_EQ(plainTaps, 0);
    // findButton() only looks and presses nothing, which lets the choice be checked apart from its
    // effect.
    EXPECT_EQ(myui::BackGesture::findButton(scene()), nullptr);

    // Named as a back button by code rather than by a layout, a button takes part too.
    plain->setName("closeButton");
    // The name alone makes the difference: the button, its place and its handler are the same as
    // when it was passed over. It needs no window around it either, as it sits directly in the
    // scene.
    EXPECT_EQ(myui::BackGesture::findButton(scene()), plain);
    EXPECT_TRUE(myui::BackGesture::perform(scene()));
    // The gesture runs the button's own TouchUpInside handler, as a tap would, and runs it once.
    EXPECT_EQ(plainTaps, 1);
}

TEST_F(BackGestureTest, WaitsWhileTouchesAreSwitchedOff) {
    openDialog(layer::InfoDialogLayer::create());
    TestHarness::step();
    EventRecorder* recorder = listenAll();
    auto& touches = platform::Director::getInstance().getTouchDispatcher();
    // A screen change switches touches off; a tap would not land then, nor does the gesture.
    touches.setDispatchEvents(false);
    // The dialog stays open through both presses, so the second one shows that only the switch
    // held the first back, and that the refused press was not kept for later.
    EXPECT_TRUE(pressBack(recorder, false).empty());
    touches.setDispatchEvents(true);
    EXPECT_EQ(pressBack(recorder, true), std::vector<std::string>{layer::InfoDialogLayer::kCancelKey});
}

}  // namespace
