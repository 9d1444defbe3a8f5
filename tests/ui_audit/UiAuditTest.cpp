/*
 * Tries the screen audit on small scenes that either break one rule or keep them all. For each
 * frame size the fixture starts a headless stage and then an audit; a case builds its nodes
 * straight into the running scene, one frame is stepped, and the failures are matched by check
 * name and node text. Passing scenes share the table with failing ones, so a check that complains
 * too much is caught as well as one that stays silent. Separate tests cover the audit's own touch,
 * which must leave no trace, and the contrast formula on known colours.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessStage.h"
#include "TestPaths.h"
#include "UI/ModalLayer.h"
#include "UiAudit.h"
#include "platform/app/Director.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHarness.h"

namespace {

using platform::Color3B;
using platform::Color4B;
using platform::Point;
using testsupport::UiAudit;

// By the WCAG formula kDark on kCream gives about 11 : 1, well over the audit's 4.5, while kWhite
// on kCream gives about 1.1. Changing any of these colours can turn a passing case into a failing
// one.
const Color4B kCream{250, 240, 220, 255};
const Color3B kDark{70, 45, 20};
const Color3B kWhite{255, 255, 255};
const char* kFont = "kivoResources/font/mplus-2c-heavy.ttf";

// Children are placed relative to the panel: text at (120, 60) in a 240 x 120 panel at (40, 200)
// is centred in it, at (160, 260) in the scene. The parent keeps the layer alive, so the returned
// pointer is good only until the scene is cleared.
platform::LayerColor* panel(platform::Node* parent, float x, float y, float w, float h,
                            Color4B colour = kCream) {
    platform::LayerColor* layer = platform::LayerColor::create(colour, w, h);
    layer->setPosition(Point(x, y));
    parent->addChild(layer);
    return layer;
}

platform::Label* text(platform::Node* parent, const std::string& s, float x, float y,
                      Color3B colour = kDark) {
    platform::Label* label = platform::Label::createWithTTF(s, kFont, 14);
    label->setColor(colour);
    label->setPosition(Point(x, y));
    parent->addChild(label);
    return label;
}

// The fixed 80 x 30 size keeps the button's reach known whatever its title: it extends 15 above
// and below the given y.
platform::ControlButton* button(platform::Node* parent, const std::string& title, float x, float y) {
    platform::ControlButton* b = platform::ControlButton::create(title, kFont, 12);
    b->setTitleColorForState(kDark, platform::ControlState::Normal);
    b->setPreferredSize(platform::Size(80, 30));
    b->setPosition(Point(x, y));
    parent->addChild(b);
    return b;
}

// A touch layer that claims every touch before any button is asked.
class Grabber : public platform::Layer {
public:
    static Grabber* create() {
        auto* g = new Grabber();
        g->autorelease();
        return g;
    }
    // Returning true claims the touch, so the one the audit sends to a button's centre ends here
    // and the button never receives it.
    bool onTouchBegan(platform::Touch*) override { return true; }
    void onEnter() override {
        platform::Layer::onEnter();
        setTouchEnabled(true);
        // Lower numbers are asked first, so -1000 puts this layer ahead of the buttons wherever it
        // is drawn. It draws nothing, so only the touch itself can reveal it, not a look at what
        // covers the button.
        setTouchPriority(-1000);
    }
};

class UiAuditTest : public ::testing::TestWithParam<platform::Size> {
protected:
    void SetUp() override {
        // The stage comes first because the audit needs a director's view of its own frame size.
        // The audit in turn must exist before a test builds any label, so that text is measured
        // with the real font.
        stage_.start(folder_.path(), {}, GetParam());
        audit_ = std::make_unique<UiAudit>(static_cast<int>(GetParam().width),
                                           static_cast<int>(GetParam().height));
    }
    void TearDown() override {
        // The audit owns the renderer it installed, so it is released while the stage is still
        // running, not after finish().
        audit_.reset();
        EXPECT_EQ(stage_.finish(), 0);
    }
    platform::Scene* scene() const { return stage_.scene(); }

    // Members are destroyed in reverse order, so the folder outlives the stage that was started on
    // it.
    testsupport::TempDir folder_;
    testsupport::HeadlessStage stage_;
    std::unique_ptr<UiAudit> audit_;
};

TEST_P(UiAuditTest, EachCheckNamesTheNodeThatBreaksIt) {
    struct Case {
        std::string name;
        std::function<void(platform::Scene*)> build;
        std::string check;  // empty: the screen passes
        std::string node;   // part of the failing node's description
    };
    const std::vector<Case> cases = {
        {"readable text and a reachable button",
         [](platform::Scene* s) {
             platform::Node* p = panel(s, 40, 200, 240, 120);
             text(p, "Readable", 120, 80);
             button(p, "Go", 120, 30);
         },
         "", ""},
        {"white text on cream",
         [](platform::Scene* s) { text(panel(s, 40, 200, 240, 120), "Faint words", 120, 60, kWhite); },
         "contrast", "Faint words"},
        {"text the colour of its background",
         [](platform::Scene* s) {
             // The same values as kCream: the ratio is exactly 1, the lowest there can be.
             text(panel(s, 40, 200, 240, 120), "Hidden", 120, 60, Color3B{250, 240, 220});
         },
         "contrast", "Hidden"},
        {"text running out of its panel",
         [](platform::Scene* s) { text(panel(s, 40, 200, 80, 40), "A name far too long", 40, 20); }, "panel",
         "A name far too long"},
        {"two sibling texts on one spot",
         [](platform::Scene* s) {
             // The centres are only 10 across and 2 up from each other, so the drawn letters
             // collide.
             platform::Node* p = panel(s, 40, 200, 240, 120);
             text(p, "Moonleaf", 120, 60);
             text(p, "Q 30", 130, 62);
         },
         "overlap", "Q 30"},
        {"two lines set close, a descender reaching the next line's box",
         [](platform::Scene* s) {
             // The baselines are 16 apart for 14-point text. The boxes may touch here without the
             // letters running over each other, so the overlap check has to let this pass.
             platform::Node* p = panel(s, 40, 200, 240, 120);
             text(p, "Oak Log", 120, 76);
             text(p, "Have 0  Chosen 0/1", 120, 60);
         },
         "", ""},
        {"a button under another widget's opaque bar",
         [](platform::Scene* s) {
             // The button's centre is at y 200 + 30 = 230 in the scene, and the bar added after it
             // spans 210 to 250, so it is drawn over that centre.
             button(panel(s, 40, 200, 240, 120), "Close", 120, 30);
             panel(s, 0, 210, 320, 40, Color4B{58, 40, 32, 255});
         },
         "tap", "Close"},
        {"a button whose touches another layer takes first",
         [](platform::Scene* s) {
             button(panel(s, 40, 200, 240, 120), "Back", 120, 30);
             s->addChild(Grabber::create());
         },
         "tap", "Back"},
        {"a button off the bottom of the screen",
         [](platform::Scene* s) { button(panel(s, 40, 0, 240, 120), "Finish", 120, -20); }, "tap", "Finish"},
        {"what lies behind a modal layer is out of reach by design",
         [](platform::Scene* s) {
             // White on cream fails the contrast check in an earlier case; it passes here only
             // because the modal layer is in front.
             text(panel(s, 40, 200, 240, 120), "Behind", 120, 60, kWhite);
             // Built before it enters, as windows are, so its button gets the modal's priority.
             myui::ModalLayer* modal = myui::ModalLayer::create();
             button(panel(modal, 40, 60, 240, 100), "OK", 120, 50);
             s->addChild(modal);
         },
         "", ""},
        {"inside the front modal layer the checks hold",
         [](platform::Scene* s) {
             myui::ModalLayer* modal = myui::ModalLayer::create();
             // Each channel is 15 below kCream, so the text is nearly invisible. It shows that a
             // modal layer narrows the audit to its own content without switching the checks off.
             text(panel(modal, 40, 60, 240, 100), "Pale", 120, 50, Color3B{235, 225, 205});
             s->addChild(modal);
         },
         "contrast", "Pale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One audit and one scene serve the whole table, so the nodes of the case before must go
        // first or their failures would show up in this one.
        scene()->removeAllChildren();
        c.build(scene());
        platform::TestHarness::step();
        const std::vector<UiAudit::Failure> failures = audit_->run(c.name);
        if (c.check.empty()) {
            EXPECT_TRUE(failures.empty()) << UiAudit::describe(failures);
            continue;
        }
        // Other failures may come along with the expected one, since one fault can break several
        // rules; it is enough that one failure has both the right check and the right node.
        // Passing cases are stricter and allow none.
        bool named = false;
        for (const UiAudit::Failure& f : failures) {
            named = named || (f.check == c.check && f.node.find(c.node) != std::string::npos);
            EXPECT_NE(f.screen.find(c.name), std::string::npos) << f;
        }
        EXPECT_TRUE(named) << "expected a " << c.check << " failure naming " << c.node << "; got "
                           << UiAudit::describe(failures);
    }
}

// The audit presses a real button through the dispatcher and then cancels the touch. A release in
// place of the cancel would raise TouchUpInside and count a tap; a touch left open would show in
// the button's state or in the dispatcher's count.
TEST_P(UiAuditTest, TheAuditTouchLeavesNoButtonPressedAndRunsNoHandler) {
    platform::ControlButton* b = button(panel(scene(), 40, 200, 240, 120), "Go", 120, 30);
    int taps = 0;
    b->addTargetWithActionForControlEvents(
        nullptr, [&taps](platform::Ref*, platform::ControlEvent) { ++taps; },
        platform::ControlEvent::TouchUpInside);
    platform::TestHarness::step();
    EXPECT_TRUE(audit_->run("one button").empty());
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(b->isPushed());
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(platform::Director::getInstance().getTouchDispatcher().getActiveTouchCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, UiAuditTest,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const auto& info) {
                             // The casts drop the fraction: a test name may not contain the dot
                             // that to_string gives a floating-point number. The result reads
                             // "640x960".
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

TEST(UiAuditContrast, WcagRatiosOfKnownPairs) {
    // The formula is (lighter + 0.05) / (darker + 0.05) on luminances from 0 to 1, so black and
    // white give 1.05 / 0.05 = 21 and equal colours give 1.
    EXPECT_NEAR(UiAudit::contrastRatio(0, 0, 0, 255, 255, 255), 21.0, 1e-9);
    EXPECT_NEAR(UiAudit::contrastRatio(255, 255, 255, 255, 255, 255), 1.0, 1e-9);
    // #777777 on white is the classic just-failing grey.
    EXPECT_NEAR(UiAudit::contrastRatio(0x77, 0x77, 0x77, 255, 255, 255), 4.48, 0.01);
    // White on kCream, the pair behind the "Faint words" case, is far below the limit of 4.5.
    EXPECT_NEAR(UiAudit::contrastRatio(255, 255, 255, 250, 240, 220), 1.14, 0.01);
}

}  // namespace
