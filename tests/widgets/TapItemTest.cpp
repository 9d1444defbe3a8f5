/*
 * Drives an item entry through set-up, touches, colour changes and deferred loading inside the
 * running headless scene. A test builds an entry, sends touches through TestHarness at world
 * positions, then checks getters or the events an EventRecorder heard on the shared bus. The
 * recorder has to be listening before the touch is sent, since it holds only events that arrive
 * after it was added. Tests that loop over cases remove the entry or the listeners between cases,
 * so that one case can't feed the next.
 */
#include <gtest/gtest.h>

#include "UI/ControlButtonCustom.h"
#include "UI/TapItem.h"
#include "WidgetFixture.h"
#include "platform/scene/ScrollView.h"

using platform::Point;
using platform::TestHarness;

namespace {

constexpr const char* kItemLayout = "kivo/alchemy/parts/TapItemCommon";

class TapItemTest : public WidgetTest {
protected:
    // Sets the entry up at once with id 7 and count 3, which the checks read back as getId() 7 and
    // the text "x3". It is attached to its parent and stepped once before the caller sends any
    // touch.
    myui::TapItem* addItem(platform::Node* parent, const Point& at) {
        myui::TapItem* item = myui::TapItem::create();
        item->setup(kItemLayout, 7, 0, "Moonleaf", 3);
        item->setPosition(at);
        parent->addChild(item);
        TestHarness::step();
        return item;
    }
    Point buttonCentre(myui::TapItem* item) { return TestHarness::worldCentre(item->getButton()); }
    // listen() always adds "se_start" to the recorded keys, so sound events sit among the entry's
    // own. This drops them and keeps the order of arrival: {onSelectItem, se_start} becomes
    // {onSelectItem}.
    std::vector<std::string> itemEvents(EventRecorder* recorder) {
        std::vector<std::string> keys;
        for (const auto& h : recorder->heard)
            if (h.key != "se_start") keys.push_back(h.key);
        return keys;
    }
};

TEST_F(TapItemTest, SetupLoadsTheLayoutOnceAndBindsItsMembers) {
    myui::TapItem* item = addItem(scene(), Point(20, 200));
    ASSERT_NE(item->getButton(), nullptr);
    ASSERT_NE(item->getNameLabel(), nullptr);
    ASSERT_NE(item->getNumLabel(), nullptr);
    // The pointer returned by getButton() doesn't prove which class the layout created, so the
    // cast checks the runtime type.
    EXPECT_NE(dynamic_cast<myui::ControlButtonCustom*>(item->getButton()), nullptr);
    EXPECT_EQ(item->getNameLabel()->getString(), "Moonleaf");
    EXPECT_EQ(item->getNumLabel()->getString(), "x3");
    EXPECT_EQ(item->getContentSize(), item->getObj()->getContentSize());
    EXPECT_EQ(item->getId(), 7);
    platform::Node* first = item->getObj();
    // The second call passes a different id, name and count on purpose. Had it taken effect, the
    // id would read 9, and a repeated load would show as another root node or a second child.
    item->setup(kItemLayout, 9, 0, "Other", 1);
    EXPECT_EQ(item->getObj(), first) << "a second set-up must not load the layout again";
    EXPECT_EQ(item->getChildrenCount(), 1u);
    EXPECT_EQ(item->getId(), 7);
}

TEST_F(TapItemTest, HoldShorterThanTwoSecondsTapsAndTwoSecondsIsALongPress) {
    struct Case {
        double seconds;
        std::vector<std::string> expected;
    };
    // The limit is inclusive: 1.9 s is still a tap, while exactly 2.0 s is already a long press.
    // Each expected list holds one key, so a long press that also sent the plain tap event would
    // fail.
    const Case cases[] = {
        {1.9, {"TapItemBase::onSelectItem"}},
        {2.0, {"TapItemBase::onSelectItem::long"}},
        {3.0, {"TapItemBase::onSelectItem::long"}},
    };
    for (const Case& c : cases) {
        myui::TapItem* item = addItem(scene(), Point(20, 200));
        EventRecorder* recorder = listen({"TapItemBase::onSelectItem", "TapItemBase::onSelectItem::long"});
        TestHarness::hold(buttonCentre(item), c.seconds);
        EXPECT_EQ(itemEvents(recorder), c.expected) << "held " << c.seconds << " s";
        // The entry's events carry the entry itself as their object, which tells a listener which
        // one was touched. The sound event is skipped because its object is the string with the
        // sound's path.
        for (const auto& h : recorder->heard) {
            if (h.key != "se_start") {
                EXPECT_EQ(h.object, item);
            }
        }
        // The next case puts its entry at the same point, so this one has to go first or two
        // entries would lie under the touch. Dropping the listeners leaves only the next case's
        // recorder on the bus.
        item->removeFromParent();
        event::EventManager::sharedManager()->removeAllListener();
    }
}

TEST_F(TapItemTest, ShortTapPlaysTheSelectSoundAfterTheTap) {
    myui::TapItem* item = addItem(scene(), Point(20, 200));
    EventRecorder* recorder = listen({"TapItemBase::onSelectItem"});
    TestHarness::tap(item->getButton());
    // Reads heard directly instead of itemEvents(), because here the sound event counts too. The
    // vector is in order of arrival, so index 0 before index 1 proves that the tap is announced
    // before its sound.
    ASSERT_EQ(recorder->heard.size(), 2u);
    EXPECT_EQ(recorder->heard[0].key, "TapItemBase::onSelectItem");
    EXPECT_EQ(recorder->heard[1].key, "se_start");
    EXPECT_EQ(recorder->heard[1].text, "kivoResources/alchemy/se/select.mp3");
}

TEST_F(TapItemTest, LongPressStateStartsAgainWithTheNextTouch) {
    myui::TapItem* item = addItem(scene(), Point(20, 200));
    EventRecorder* recorder = listen({"TapItemBase::onSelectItem", "TapItemBase::onSelectItem::long"});
    // One recorder spans both touches. If the long-press state of the 2.5 s hold survived its
    // release, the 0.5 s hold would be reported as long again or not at all.
    TestHarness::hold(buttonCentre(item), 2.5);
    TestHarness::hold(buttonCentre(item), 0.5);
    EXPECT_EQ(itemEvents(recorder),
              (std::vector<std::string>{"TapItemBase::onSelectItem::long", "TapItemBase::onSelectItem"}));
}

TEST_F(TapItemTest, DraggingMoreThanTenPointsCancelsTheTap) {
    struct Case {
        float distance;
        bool tapped;
    };
    // Ten points is the last distance that still taps; 11 cancels. The drag is purely horizontal,
    // so the distance is simply the change in x.
    const Case cases[] = {{9, true}, {10, true}, {11, false}, {30, false}};
    for (const Case& c : cases) {
        myui::TapItem* item = addItem(scene(), Point(20, 200));
        EventRecorder* recorder = listen({"TapItemBase::onSelectItem"});
        const Point from = buttonCentre(item);
        TestHarness::drag(from, from + Point(c.distance, 0));
        EXPECT_EQ(itemEvents(recorder).size(), c.tapped ? 1u : 0u) << "dragged " << c.distance << " points";
        // Checked for both outcomes: a cancelled drag must clear the pressed state just as a
        // completed tap does.
        EXPECT_FALSE(item->isPressing());
        item->removeFromParent();
        event::EventManager::sharedManager()->removeAllListener();
    }
}

// An entry scrolled partly out of its list must not react to touches on the hidden part.
TEST_F(TapItemTest, TouchOutsideTheEnclosingScrollViewIsNotTaken) {
    // The view covers y from 100 to 200 in the scene. Its content is exactly as large as the view
    // and bouncing is off, which leaves no scroll distance to shift the entry away from the tapped
    // points.
    platform::ScrollView* view = platform::ScrollView::create(platform::Size(300, 100));
    view->setPosition(10, 100);
    view->setBounceable(false);
    view->getContainer()->setContentSize(platform::Size(300, 100));
    scene()->addChild(view);
    // The entry hangs 25 points below the view's lower edge.
    myui::TapItem* item = addItem(view->getContainer(), Point(0, -25));
    ASSERT_NE(item->getButton(), nullptr);
    const float left = 20;
    struct Case {
        const char* what;
        Point at;
        bool tapped;
    };
    // With the entry's lower edge at y = 75, both points lie on the entry. Only y = 115 is also
    // within the view, which starts at y = 100; y = 85 falls in the part that is cut off.
    const Case cases[] = {
        {"inside the view", Point(left, 115), true},
        {"on the entry below the view", Point(left, 85), false},
    };
    for (const Case& c : cases) {
        EventRecorder* recorder = listen({"TapItemBase::onSelectItem"});
        TestHarness::tapAt(c.at);
        EXPECT_EQ(itemEvents(recorder).size(), c.tapped ? 1u : 0u) << c.what;
        event::EventManager::sharedManager()->removeAllListener();
    }
    // Taps the very point that worked in the first case, so the only thing that can stop it now is
    // the hidden parent. The entry's own visibility is not touched.
    view->setVisible(false);
    EventRecorder* recorder = listen({"TapItemBase::onSelectItem"});
    TestHarness::tapAt(Point(left, 115));
    EXPECT_TRUE(itemEvents(recorder).empty()) << "a hidden list takes no touches";
}

TEST_F(TapItemTest, ShadowTurnsTheIconIntoASilhouetteAndBack) {
    myui::TapItem* item = addItem(scene(), Point(20, 200));
    item->setShadowSprite(true);
    // The silhouette consists of two settings, a grey tint and a blend function, and switching it
    // off has to restore both. Resetting just one would leave the icon visibly altered.
    EXPECT_EQ(item->getIcon()->getColor(), platform::Color3B(166, 166, 166));
    const platform::BlendFunc shadow{platform::BlendFactor::OneMinusSrcAlpha,
                                     platform::BlendFactor::OneMinusSrcAlpha};
    EXPECT_EQ(item->getIcon()->getBlendFunc(), shadow);
    item->setShadowSprite(false);
    EXPECT_EQ(item->getIcon()->getColor(), platform::Color3B::white());
    EXPECT_EQ(item->getIcon()->getBlendFunc(), platform::BlendFunc::normal());
}

TEST_F(TapItemTest, DisablingColoursTheNameWithTheButtonsDisabledTitleColour) {
    myui::TapItem* item = addItem(scene(), Point(20, 200));
    item->setEnable(false);
    EXPECT_FALSE(item->getButton()->isEnabled());
    // Compared with the button's own title colour instead of a fixed value, so the layout may
    // change its colours without breaking the test.
    EXPECT_EQ(item->getColorName(),
              item->getButton()->getTitleColorForState(platform::ControlState::Disabled));
    const platform::Color3B normal = item->getButton()->getTitleColorForState(platform::ControlState::Normal);
    // If both states had the same colour, the last check would pass even if setEnable(true) did
    // nothing.
    ASSERT_NE(normal, item->getColorName()) << "the document gives the two states different colours";
    item->setEnable(true);
    EXPECT_EQ(item->getColorName(), normal);
}

// Values given before the entry is first shown must all be there once it loads.
TEST_F(TapItemTest, LazyEntryLoadsWhenShownAndReplaysWhatWasSet) {
    myui::TapItem* item = myui::TapItem::create();
    item->setupLazy("kivo/alchemy/parts/TapItemShop", 4, 1, "Moonleaf", 3);
    // From here until the entry is shown, the setters run while it has no child nodes. They can't
    // write to labels, so the entry has to remember each value.
    item->setVisible(false);
    item->setPriceText(120);
    item->setQualityText(30);
    item->setAnyText("left");
    item->setAnyText2("right");
    item->setVisibleNewIcon(true);
    item->setVisibleNumText(false);
    item->setEnable(false);
    item->setColorAnyText(platform::Color3B(1, 2, 3));
    item->setLazyTextColorPrice();
    scene()->addChild(item);
    // Joining the scene must not trigger the load while the entry is hidden; setVisible(true) does
    // that.
    EXPECT_FALSE(item->isSetUp());
    EXPECT_EQ(item->getChildrenCount(), 0u);

    item->setVisible(true);
    ASSERT_TRUE(item->isSetUp());
    EXPECT_FALSE(item->getLazySetup());
    EXPECT_EQ(item->getNameLabel()->getString(), "Moonleaf");
    EXPECT_EQ(item->getNumLabel()->getString(), "x3");
    // The count keeps its text "x3" although it is hidden: text and visibility are replayed
    // separately.
    EXPECT_FALSE(item->getNumLabel()->isVisible());
    EXPECT_EQ(item->getPriceLabel()->getString(), "120 G");
    EXPECT_EQ(item->getQualityLabel()->getString(), "Q30");
    EXPECT_EQ(item->getAnyTextLabel()->getString(), "left");
    EXPECT_EQ(item->getAnyText2Label()->getString(), "right");
    EXPECT_EQ(item->getAnyTextLabel()->getColor(), platform::Color3B(1, 2, 3));
    EXPECT_TRUE(item->getNewIcon()->isVisible());
    EXPECT_FALSE(item->getButton()->isEnabled());
    // The price takes the name's colour, which is the disabled one here. The replay therefore has
    // to bring both the disabled state and the price colour request into effect.
    EXPECT_EQ(item->getPriceLabel()->getColor(), item->getColorName());
    EXPECT_EQ(item->getId(), 4);
    EXPECT_EQ(item->getItemId(), 1);
}

// A lazy entry must look like one set up at once: texts never given keep the document's.
TEST_F(TapItemTest, LazyEntryWithoutQualityOrPriceMatchesAnEagerOne) {
    constexpr const char* kShopLayout = "kivo/alchemy/parts/TapItemShop";
    myui::TapItem* eager = myui::TapItem::create();
    eager->setup(kShopLayout, 1, 0, "Recipe", 0);
    myui::TapItem* lazy = myui::TapItem::create();
    lazy->setupLazy(kShopLayout, 1, 0, "Recipe", 0);
    // Neither entry is added to a scene, so becoming visible is enough by itself to load a lazy
    // one.
    lazy->setVisible(true);
    ASSERT_TRUE(lazy->isSetUp());
    for (myui::TapItem* item : {eager, lazy}) {
        ASSERT_NE(item->getQualityLabel(), nullptr);
        ASSERT_NE(item->getPriceLabel(), nullptr);
    }
    // Compares the two entries instead of literal texts, so the layout's default texts can change
    // freely.
    EXPECT_EQ(lazy->getQualityLabel()->getString(), eager->getQualityLabel()->getString());
    EXPECT_EQ(lazy->getPriceLabel()->getString(), eager->getPriceLabel()->getString());
    // A count of 0 is a given value and is shown as "x0", unlike a quality or price that was never
    // set.
    EXPECT_EQ(lazy->getNumLabel()->getString(), "x0");
}

}  // namespace
