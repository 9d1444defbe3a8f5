/*
 * Drives MessageBoxManager on a headless stage with a small test database, simulated touches and
 * stepped frames. The fixture starts the stage, puts the shared manager into a known state and
 * listens on the event bus. A test then starts a dialogue by its key and checks the boxes, the
 * delegate calls and the bus events as taps or time move it on. The manager has to be cleared
 * before the stage is finished, since finish() reports leaked platform objects. The audit test at
 * the end runs a stage of its own for two frame sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessStage.h"
#include "Manager/IMessageBoxDelegate.h"
#include "Manager/MessageBoxManager.h"
#include "Manager/MessageBoxModalLayer.h"
#include "Model/GlobalEntity.h"
#include "Model/_Chara.h"
#include "Scene/BaseScene.h"
#include "TestDatabases.h"
#include "UI/MessageBox.h"
#include "UiAudit.h"
#include "platform/app/Director.h"
#include "platform/base/Values.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Label.h"

namespace {

using manager::MessageBoxManager;

// The tests lean on these values. The lines of 'three' last 2, 1 and 1.5 seconds, 4.5 in total,
// and its second line alone has face index 5, align 1 and event 7. 'ghost' names speaker 42, who
// has no Chara row. In a raw string \n stays a backslash and an n, so that is what the SQL text
// contains.
const char* kMasterRows = R"SQL(
INSERT INTO Chara (id, name, city_id, sprite_name, full_name) VALUES
  (1, 'Rina', 1, 'rina', 'Rina'), (2, 'Bram', 1, 'bram', 'Bram the Woodcutter');
INSERT INTO Text (id, key, chara, "index", align, time, event, text) VALUES
  (1, 'three', 2, 0, 0, 2, 0, 'First line\nof three'),
  (2, 'three', 1, 5, 1, 1, 7, 'Second'),
  (3, 'three', 2, 1, 0, 1.5, 0, 'Third'),
  (4, 'greet', 1, 0, 0, 1, 0, 'Hello, {nickname}!\nThe kiln is warm.'),
  (5, 'ghost', 42, 0, 0, 1, 0, 'Nobody speaks'),
  (6, 'right', 1, 0, 1, 1, 0, 'On the right');
)SQL";

// Built on first use and kept through a pointer that is not deleted, so the tests share one set of
// databases and its destructor does not run at exit.
const testsupport::TestDatabases& databases() {
    static auto* shared = new testsupport::TestDatabases("alchemy-messagebox", kMasterRows);
    return *shared;
}

// Keeps the keys of ended dialogues in order, so a test can check both which ones ended and how
// often.
class Delegate : public manager::IMessageBoxDelegate {
public:
    // Storing a std::string copies the key, so the record does not depend on how long the caller's
    // pointer stays valid.
    void messageBoxCallback(const char* key) override { ended.emplace_back(key); }
    std::vector<std::string> ended;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage_.start(databases().writable(), [] {
            platform::FileUtils::shared().setSearchPaths(databases().searchPaths());
            // Opens the master connection before the live objects are counted.
            model::_Chara::findOne(1);
            // Message texts fill {nickname} from this entry, which is why the tests expect "Mira".
            model::GlobalEntity::setStringObject("Mira", "_User::nickname");
        });
        // Listening begins before a test shows its dialogue, so the start event is recorded too.
        recorder_ = testsupport::BusRecorder::listen({MessageBoxManager::kStartEvent, MessageBoxManager::kNextEvent,
                                                      MessageBoxManager::kEventEvent, MessageBoxManager::kEndEvent});
        // The manager is shared, so its settings are set here instead of being taken over from an
        // earlier test. Without the backdrop a tap has to hit a box to count.
        messages()->setModal(false);
        // tapBox() at (160, 130) relies on this position to land on the newest box, and the cut-in
        // test builds its expected heights on 106.
        messages()->setPosition(platform::Point(0, 106));
        messages()->setNextMessageWait(false);
    }
    // The boxes and the recorder are let go before finish(), because platform objects still held
    // at that point would count as leaks.
    void TearDown() override {
        messages()->clear();
        messages()->setModal(true);
        recorder_.reset();
        EXPECT_EQ(stage_.finish(), 0) << "platform objects leaked by this test";
    }
    static MessageBoxManager* messages() { return MessageBoxManager::sharedManager(); }
    // Boxes are kept oldest first, so the last one is the line on show. The result is null when
    // there are none, and the raw pointer holds no reference of its own.
    static myui::MessageBox* newest() {
        return messages()->getBoxes().empty() ? nullptr : messages()->getBoxes().back().get();
    }
    // Both halves of the tap go straight to the dispatcher under one touch id, with no frame run
    // in between or after. What a test checks right after a tap was therefore done by the touch
    // handlers themselves.
    static void tapAt(const platform::Point& at) {
        auto& touches = platform::Director::getInstance().getTouchDispatcher();
        touches.touchBegan(1, at);
        touches.touchEnded(1, at);
    }
    static void tapBox() { tapAt(platform::Point(160, 130)); }
    // Converts to whole frames at 60 per second. Adding 0.5 rounds to the nearest frame, so 4.4
    // seconds gives 264 frames even if the float product falls just short.
    static void seconds(float s) { testsupport::runFrames(static_cast<int>(s * 60 + 0.5f)); }

    testsupport::HeadlessStage stage_;
    platform::RefPtr<testsupport::BusRecorder> recorder_;
    Delegate delegate_;
};

TEST_F(MessageBoxTest, TapModeAdvancesOneLinePerTapAndEndsOnce) {
    messages()->showTap("three", &delegate_);
    testsupport::runFrames();
    std::vector<bool> arrows;
    for (int line = 0; line < 3; ++line) {
        myui::MessageBox* box = newest();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(messages()->getBoxes().size(), static_cast<std::size_t>(line + 1));
        // Read before the tap: the arrow shows while another line follows, so the third line has
        // none.
        arrows.push_back(box->getArrow()->isVisible());
        // Comparing older + 1 with the size leaves out the newest box without subtracting from an
        // unsigned size.
        for (std::size_t older = 0; older + 1 < messages()->getBoxes().size(); ++older)
            EXPECT_FALSE(messages()->getBoxes()[older]->isVisible()) << "line " << line;
        EXPECT_TRUE(delegate_.ended.empty());
        tapBox();
    }
    EXPECT_EQ(arrows, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(delegate_.ended, std::vector<std::string>{"three"});
    // Taps after the end must not report the dialogue a second time.
    tapBox();
    tapBox();
    EXPECT_EQ(delegate_.ended.size(), 1u);
    EXPECT_EQ(recorder_->keys(),
              (std::vector<std::string>{"message_box_start", "message_box_next", "message_box_next",
                                        "message_box_event", "message_box_next", "message_box_end"}));
    // Entry 3 follows the start event and the next events of lines one and two, so it belongs to
    // the second line, whose event column is 7. The lines with 0 there post no such event.
    auto* event = platform::dyncast<platform::Integer>(recorder_->heard[3].object);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getValue(), 7);
    // The boxes stay until cleared.
    EXPECT_EQ(messages()->getBoxes().size(), 3u);
    messages()->clear();
    EXPECT_TRUE(messages()->getBoxes().empty());
    EXPECT_EQ(stage_.scene()->getChildByTag(MessageBoxManager::kFrontTag), nullptr);
}

TEST_F(MessageBoxTest, AutoModeEndsAfterTheSumOfTheTimes) {
    messages()->showAuto("three", &delegate_);
    // The times add up to 2 + 1 + 1.5 = 4.5 seconds: at 4.4 the third line is still up, and at 4.6
    // the dialogue has ended.
    seconds(4.4f);
    EXPECT_TRUE(delegate_.ended.empty());
    EXPECT_EQ(messages()->getBoxes().size(), 3u);
    seconds(0.2f);
    EXPECT_EQ(delegate_.ended, std::vector<std::string>{"three"});
    EXPECT_EQ(recorder_->count("message_box_end"), 1);
    // Taps do nothing in auto mode: the boxes do not take touches.
    EXPECT_FALSE(newest()->isTouchEnabled());
}

TEST_F(MessageBoxTest, CutInsStackUpwardsByOneBoxPerLine) {
    messages()->cutinAuto("three", &delegate_);
    // A tenth of a second is well inside the half-second slide, so the box has not yet reached its
    // resting x of 0.
    seconds(0.1f);
    EXPECT_GT(newest()->getPosition().x, 0) << "the first box slides in from the right";
    // Each line slides for half a second, then waits its time: 6 seconds in all.
    seconds(6.5f);
    ASSERT_EQ(messages()->getBoxes().size(), 3u);
    std::vector<float> ys;
    for (const auto& box : messages()->getBoxes()) {
        EXPECT_FLOAT_EQ(box->getPosition().x, 0);
        EXPECT_TRUE(box->isVisible());
        ys.push_back(box->getPosition().y);
    }
    // The list runs from oldest to newest. A new line moves the earlier boxes up by 48, so the
    // first has moved twice, to 202, the second once, to 154, and the newest rests at 106.
    EXPECT_EQ(ys, (std::vector<float>{106 + 96, 106 + 48, 106}));
    EXPECT_EQ(delegate_.ended.size(), 1u);
}

TEST_F(MessageBoxTest, TheWaitFlagHoldsTapsAndWaitsWithoutAdvancingWhenCleared) {
    messages()->showTap("three", &delegate_);
    messages()->setNextMessageWait(true);
    EXPECT_FALSE(newest()->getArrow()->isVisible());
    tapBox();
    EXPECT_EQ(messages()->getBoxes().size(), 1u);
    // Clearing the flag brings the arrow back but does not replay the tap made while it was set; a
    // fresh tap is needed to reach the second box.
    messages()->setNextMessageWait(false);
    EXPECT_TRUE(newest()->getArrow()->isVisible());
    EXPECT_EQ(messages()->getBoxes().size(), 1u);
    tapBox();
    EXPECT_EQ(messages()->getBoxes().size(), 2u);

    // Starting again discards the two boxes of the tap dialogue, so the counts below begin at one.
    messages()->showAuto("three", &delegate_);
    messages()->setNextMessageWait(true);
    // Six seconds outlast the first line's 2 and even the 4.5 of the whole dialogue, so without
    // the hold it would have ended by now.
    seconds(6);
    EXPECT_EQ(messages()->getBoxes().size(), 1u);
    messages()->setNextMessageWait(false);
    testsupport::runFrames();
    EXPECT_EQ(messages()->getBoxes().size(), 1u) << "the wait that ran out is not replayed";
    EXPECT_TRUE(delegate_.ended.empty());
}

TEST_F(MessageBoxTest, SubstitutesNamesAndSplitsTheTwoLines) {
    struct Case {
        std::string text;
        std::string first;
        std::string second;
    };
    // A real line break and a backslash followed by n both split the text, and a third line is
    // dropped. In the fourth case both uses of chara.2 are replaced while chara.1 stays as
    // written. An unknown id or an unclosed brace leaves the text unchanged.
    const std::vector<Case> cases = {
        {"Hello, {nickname}!\nThe kiln is warm.", "Hello, Mira!", "The kiln is warm."},
        {"Hello, {nickname}!\\nThe kiln is warm.", "Hello, Mira!", "The kiln is warm."},
        {"{nickname} and {chara.2} went out", "Mira and Bram went out", ""},
        {"{chara.2}, {chara.2}! {chara.1}", "Bram, Bram! {chara.1}", ""},
        {"{chara.42} is unknown", "{chara.42} is unknown", ""},
        {"one\ntwo\nthree", "one", "two"},
        {"{chara.2 never closes", "{chara.2 never closes", ""},
    };
    messages()->showTap("greet", &delegate_);
    myui::MessageBox* box = newest();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMessage1()->getString(), "Hello, Mira!");
    EXPECT_EQ(box->getMessage2()->getString(), "The kiln is warm.");
    EXPECT_EQ(box->getName()->getString(), "Rina");
    for (const Case& c : cases) {
        // Called directly on the box, so these texts need no rows in the database.
        box->setMessage(c.text);
        EXPECT_EQ(box->getMessage1()->getString(), c.first) << c.text;
        EXPECT_EQ(box->getMessage2()->getString(), c.second) << c.text;
    }
}

TEST_F(MessageBoxTest, FacesComeFromTheGridAndAlignOneDrawsOnTheRight) {
    // Faces are 48-pixel cells, four to a row: index 5 is column 1 of row 1, giving (48, 48), and
    // index 3 is column 3 of row 0, giving (144, 0).
    EXPECT_EQ(MessageBoxManager::faceRect(5), platform::Rect(48, 48, 48, 48));
    EXPECT_EQ(MessageBoxManager::faceRect(3), platform::Rect(144, 0, 48, 48));

    messages()->showTap("greet", nullptr);
    // Positions are copied out as numbers because the next showTap() replaces this box.
    const float leftFace = newest()->getChara()->getPosition().x;
    const float leftText = newest()->getMessage1()->getPosition().x;
    messages()->showTap("three", nullptr);
    // Face index 5 belongs to the second line, so one tap must come before the check.
    tapBox();
    EXPECT_EQ(newest()->getChara()->getTextureRect(), platform::Rect(48, 48, 48, 48)) << "index 5";
    messages()->showTap("right", nullptr);
    EXPECT_LT(leftFace, 10);
    // A 48-wide face against the right edge of a 320-wide screen starts at 272, and the text moves
    // left by the same 48.
    EXPECT_FLOAT_EQ(newest()->getChara()->getPosition().x, 320 - 48);
    EXPECT_FLOAT_EQ(newest()->getMessage1()->getPosition().x, leftText - 48);
}

TEST_F(MessageBoxTest, AKeyWithoutLinesEndsAtOnceAndAnUnknownSpeakerStillReads) {
    // No tap or frame follows before the checks, so the start event, the end event and the
    // delegate call must come from within showTap() itself.
    messages()->showTap("no.such.key", &delegate_);
    EXPECT_TRUE(messages()->getBoxes().empty());
    EXPECT_EQ(delegate_.ended, std::vector<std::string>{"no.such.key"});
    EXPECT_EQ(recorder_->keys(), (std::vector<std::string>{"message_box_start", "message_box_end"}));

    // With no row for speaker 42 the name stays empty, but the line is shown and can be tapped
    // away.
    messages()->showTap("ghost", &delegate_);
    ASSERT_NE(newest(), nullptr);
    EXPECT_EQ(newest()->getMessage1()->getString(), "Nobody speaks");
    EXPECT_EQ(newest()->getName()->getString(), "");
    tapBox();
    EXPECT_EQ(delegate_.ended.back(), "ghost");
}

TEST_F(MessageBoxTest, WithTheBackdropATapAnywhereAdvancesOnce) {
    messages()->setModal(true);
    messages()->setModalOpacity(150);
    messages()->showTap("three", &delegate_);
    manager::MessageBoxModalLayer* backdrop = messages()->getBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(stage_.scene()->getChildByTag(MessageBoxManager::kFrontTag), backdrop);
    EXPECT_EQ(backdrop->getOpacity(), 150);
    EXPECT_EQ(newest()->getParent(), backdrop);
    // This point lies well above the box, so it is the backdrop that takes the tap.
    tapAt(platform::Point(160, 400));
    EXPECT_EQ(messages()->getBoxes().size(), 2u);
    // The box lies over the backdrop. If both counted this tap, the dialogue would go from line
    // two past line three to its end.
    tapBox();
    EXPECT_EQ(messages()->getBoxes().size(), 3u) << "a tap on a box is not counted by the backdrop too";
    messages()->updateZOrder(500);
    EXPECT_EQ(backdrop->getZOrder(), 500);
    messages()->setVisible(false);
    tapAt(platform::Point(160, 400));
    EXPECT_TRUE(delegate_.ended.empty()) << "a hidden dialogue takes no taps";
    messages()->setVisible(true);
    // The tap made while hidden was ignored, so the third line is still waiting and this one ends
    // the dialogue.
    tapAt(platform::Point(160, 400));
    EXPECT_EQ(delegate_.ended.size(), 1u);
}

TEST_F(MessageBoxTest, ClearingForgetsTheDelegateSoAStaleCallbackReportsNothing) {
    messages()->showTap("three", &delegate_);
    messages()->clear();
    // Plays the part of a wait that runs out after clear(): with the dialogue gone, neither the
    // delegate nor the bus may hear of an end.
    messages()->nextMessageCallback();
    EXPECT_TRUE(delegate_.ended.empty());
    EXPECT_EQ(recorder_->count("message_box_end"), 0);
}

TEST(MessageBoxAudit, ABoxIsReadableAndInsideTheScreen) {
    // The frame size is an argument of start(), so each size gets a stage of its own, started and
    // finished within one round. That is why this test does not use the fixture.
    for (const platform::Size frame : {platform::Size(640, 960), platform::Size(640, 1136)}) {
        testsupport::UiAudit audit(static_cast<int>(frame.width), static_cast<int>(frame.height));
        audit.setScreenshotFolder(testsupport::binaryDir() / "test-output" / "messagebox");
        testsupport::HeadlessStage stage;
        stage.start(databases().writable(), [] {
            // The test master first, then the picture folder the stage chose for the frame.
            databases().putAheadOfSearchPaths();
            model::GlobalEntity::setStringObject("Mira", "_User::nickname");
        }, frame);
        MessageBoxManager::sharedManager()->setModal(true);
        MessageBoxManager::sharedManager()->setPosition(scene::BaseScene::getMessageOrigin());
        MessageBoxManager::sharedManager()->showTap("greet", nullptr);
        testsupport::runFrames(2);
        EXPECT_UI_AUDIT(audit, "message box " + std::to_string(static_cast<int>(frame.height)));
        // Audited a second time with align 1, which moves the face and the text to other places.
        MessageBoxManager::sharedManager()->showTap("right", nullptr);
        testsupport::runFrames(2);
        EXPECT_UI_AUDIT(audit, "message box right " + std::to_string(static_cast<int>(frame.height)));
        // As in TearDown, the boxes must be gone before finish() counts what is left.
        MessageBoxManager::sharedManager()->clear();
        EXPECT_EQ(stage.finish(), 0);
    }
}

}  // namespace
