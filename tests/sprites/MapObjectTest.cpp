/*
 * Loads the touchable map objects from their layouts and checks how the picture button, the
 * caption button and the highlight work together. The helper puts an object into the running
 * scene, and the tests then touch it through the harness and compare the recorded events in order.
 * The last test covers the emotion icon, first its frames and then its loop, by sampling which
 * icon is visible as the clock advances.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Model/SpriteTouchObject.h"
#include "SpriteFixture.h"
#include "UI/EmotionIcon.h"
#include "platform/layout/AnimationManager.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/testing/TestHarness.h"

namespace spritetest {
namespace {

using model::SpriteTouchObject;
using platform::TestHarness;

class MapObjects : public SpriteTest {
protected:
    // Puts an object with id 5 from the named layout into the scene, which holds it from then on,
    // and runs one frame. The check on init is an EXPECT because an ASSERT needs a function that
    // returns void; a failed load is therefore reported but does not stop the test.
    SpriteTouchObject* place(const char* layout) {
        SpriteTouchObject* object = SpriteTouchObject::create();
        EXPECT_TRUE(object->init(5, std::string("kivo/alchemy/parts/") + layout));
        object->setPosition(160, 240);
        scene()->addChild(object);
        frame();
        return object;
    }
};

TEST_F(MapObjects, EveryLayoutBindsItsParts) {
    for (const char* layout : {"MapObject", "CityObject", "CityShopObject"}) {
        SCOPED_TRACE(layout);
        SpriteTouchObject* object = place(layout);
        EXPECT_EQ(object->getObjectId(), 5);
        // The argument 5 goes to the object id; the item id stays 0 after init.
        EXPECT_EQ(object->getItemId(), 0);
        EXPECT_NE(object->getButton(), nullptr);
        EXPECT_NE(object->getTextButton(), nullptr);
        EXPECT_NE(object->getTextLabel(), nullptr);
        ASSERT_NE(object->getIconNew(), nullptr);
        ASSERT_NE(object->getIconInfo(), nullptr);
        // The two icons get opposite values, so a setter that changed the wrong icon would be
        // noticed.
        object->setIconNew(true);
        object->setIconInfo(false);
        EXPECT_TRUE(object->getIconNew()->isVisible());
        EXPECT_FALSE(object->getIconInfo()->isVisible());
    }
    // A layout that does not exist makes init return false.
    EXPECT_FALSE(SpriteTouchObject::create()->init(1, "kivo/alchemy/parts/NoSuchObject"));
}

TEST_F(MapObjects, TheButtonTapsAtOnceAndTheCaptionTapsOnRelease) {
    auto recorder = Recorder::listen({"se_start", SpriteTouchObject::kTapEvent});
    SpriteTouchObject* object = place("MapObject");
    object->setSprite("kivoResources/alchemy/map/5.png");
    TestHarness::tap(object->getButton());
    // The keys are compared as an ordered list: the sound comes before the tap report.
    EXPECT_EQ(recorder->keys(), (std::vector<std::string>{"se_start", SpriteTouchObject::kTapEvent}));
    EXPECT_EQ(recorder->heard.back().object, object);

    // Cleared so that the caption's events are compared on their own.
    recorder->heard.clear();
    object->setTextButton("Whisperwood");
    const platform::Point caption = TestHarness::worldCentre(object->getTextButton());
    TestHarness::touchDown(0, caption);
    EXPECT_TRUE(object->getButton()->isHighlighted()) << "pressing the caption lights the picture";
    // Far outside the caption the light goes out, yet the touch is still followed: moving back
    // lights the picture again, and the release there counts as a tap.
    TestHarness::touchMove(0, platform::Point(caption.x + 150, caption.y + 150));
    EXPECT_FALSE(object->getButton()->isHighlighted());
    TestHarness::touchMove(0, caption);
    EXPECT_TRUE(object->getButton()->isHighlighted());
    TestHarness::touchUp(0, caption);
    EXPECT_FALSE(object->getButton()->isHighlighted());
    EXPECT_EQ(recorder->keys(), (std::vector<std::string>{"se_start", SpriteTouchObject::kTapEvent}));
}

TEST_F(MapObjects, WithoutItsOwnHighlightTheSharedOneIsLaidOverTheButtonOnce) {
    SpriteTouchObject* object = place("CityShopObject");
    // The false says that this picture has no highlight version of its own, which leads to the
    // shared light.
    object->setSprite("kivoResources/alchemy/city/shop1.png", false);
    platform::Node* parent = object->getButton()->getParent();
    object->setHighlight(true);
    // The repeated call must not stack a second light; counting the children by tag shows that one
    // is there.
    object->setHighlight(true);
    int lights = 0;
    for (const auto& child : parent->getChildren()) lights += child->getTag() == SpriteTouchObject::kHighlightTag ? 1 : 0;
    EXPECT_EQ(lights, 1);
    platform::Node* light = parent->getChildByTag(SpriteTouchObject::kHighlightTag);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getPosition(), object->getButton()->getPosition());
    // One step above the button in the same parent, so the light is drawn over the picture.
    EXPECT_EQ(light->getZOrder(), object->getButton()->getZOrder() + 1);
    // The light is stretched by its scale, so its content size times the scale is what must match
    // the button.
    EXPECT_FLOAT_EQ(light->getContentSize().width * light->getScaleX(), object->getButton()->getContentSize().width);
    EXPECT_FLOAT_EQ(light->getContentSize().height * light->getScaleY(), object->getButton()->getContentSize().height);
    // The button's own pressed state stays off, since it has no picture to show for it.
    EXPECT_FALSE(object->getButton()->isHighlighted());
    object->setHighlight(false);
    EXPECT_EQ(parent->getChildByTag(SpriteTouchObject::kHighlightTag), nullptr);
}

TEST_F(MapObjects, APictureSetsTheButtonSizeAndItsPressedLook) {
    SpriteTouchObject* object = place("MapObject");
    object->setSprite("kivoResources/alchemy/map/5.png");
    platform::ControlButton* button = object->getButton();
    EXPECT_EQ(button->getPreferredSize(), platform::Size(48, 48));
    // The pressed picture is found by adding _H to the name, so 5.png leads to 5_H.png. Comparing
    // textures works because sprites made from the same file share one.
    platform::Scale9Sprite* pressed = button->getBackgroundSpriteForState(platform::ControlState::Highlighted);
    platform::Scale9Sprite* expected = platform::Scale9Sprite::create("kivoResources/alchemy/map/5_H.png");
    ASSERT_NE(pressed, nullptr);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(pressed->getTexture(), expected->getTexture());
    object->setHighlight(true);
    EXPECT_TRUE(button->isHighlighted());
}

TEST_F(MapObjects, ACentredCaptionSitsInTheMiddleOfTheButton) {
    SpriteTouchObject* object = place("CityObject");
    object->setText("Brookvale");
    EXPECT_EQ(object->getTextLabel()->getString(), "Brookvale");
    EXPECT_EQ(object->getTextLabel()->getParent(), object->getButton());
    // The caption is a child of the button, so this point is measured from the button's own corner
    // and not from the object.
    EXPECT_EQ(object->getTextLabel()->getPosition(), platform::Point(24, 24));
    object->setTextButtonOffset(-30);
    // The offset moves the caption button up or down only; x stays 0.
    EXPECT_EQ(object->getTextButton()->getPosition(), platform::Point(0, -30));
    object->setOpacity(128);
    // Opacity set on the object has to reach both the button and the caption, or a fade would
    // leave one of them behind.
    EXPECT_EQ(object->getButton()->getOpacity(), 128);
    EXPECT_EQ(object->getTextLabel()->getOpacity(), 128);
}

TEST_F(MapObjects, AnEmotionShowsItsThreeFramesOnItsFourIcons) {
    myui::EmotionIcon* icon = myui::EmotionIcon::create(3);
    ASSERT_NE(icon, nullptr);
    // Icons 1 to 4 show frames 1, 0, 1 and 2, so four icons need three pictures and the middle
    // frame appears twice.
    const int frameOfIcon[4] = {1, 0, 1, 2};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(icon->getIcon(n), nullptr);
        const std::string name = myui::EmotionIcon::frameName(3, frameOfIcon[n - 1]);
        EXPECT_TRUE(icon->getIcon(n)->isFrameDisplayed(platform::SpriteFrameCache::shared().spriteFrameByName(name)))
            << name;
    }
    // With three frames to an emotion, 3 * 3 + 2 gives the 11 in the name.
    EXPECT_EQ(myui::EmotionIcon::frameName(3, 2), "kivoResources/alchemy/emotion/emo_011.png");
    icon->setPosition(100, 100);
    scene()->addChild(icon);
    icon->setAnim("loop");
    // The loop shows one icon at a time, each in turn.
    std::vector<int> shown;
    // Each step is 8 + 7 = 15 frames, a quarter of a second, and the sample falls near its middle,
    // away from the moment the icons change. Eight steps make two rounds.
    for (int step = 0; step < 8; ++step) {
        frame(8);  // 0.13 s into each quarter second, then on
        int visible = 0;
        // Visible icons are written as decimal digits: icon 2 alone gives 2, icons 1 and 2
        // together give 12, and none gives 0. An overlap or a gap therefore shows up in the list.
        for (int n = 1; n <= 4; ++n)
            if (icon->getIcon(n)->isVisible()) visible = visible * 10 + n;
        shown.push_back(visible);
        frame(7);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace spritetest
