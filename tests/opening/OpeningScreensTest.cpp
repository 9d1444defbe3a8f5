// The title, the opening story, the resume rule and the event screen, in the real game started
// at both phone frames: a new player's first frames, every row of the resume rule, the story's
// typing and taps, and an event screen whose script cannot start.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Event/IEventListener.h"
#include "LaunchedGame.h"
#include "Layer/SelectIndexObject.h"
#include "Manager/DataManager.h"
#include "Manager/MessageBoxManager.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/_UserExt.h"
#include "Model/_UserTutorial.h"
#include "Scene/EventScene.h"
#include "Scene/OpeningScene.h"
#include "Scene/OpeningTutorialScene.h"
#include "Scene/SceneChanger.h"
#include "Scene/SceneFactory.h"
#include "TestPaths.h"
#include "UI/OpeningText.h"
#include "UiAudit.h"
#include "Util/ScriptRunner.h"
#include "platform/app/Director.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/TransitionScene.h"
#include "platform/testing/TestHarness.h"

namespace {

using testsupport::LaunchedGame;

const testsupport::TempDir& dataFolder() {
    static const testsupport::TempDir* folder = new testsupport::TempDir("opening-screens");
    return *folder;
}

/// Exactly the steps in `cleared` are recorded as cleared.
void seedTutorial(const std::set<int>& cleared) {
    marrowdin::Transaction seeding(manager::DataManager::sharedManager()->getGameDataConnection());
    for (int n = 1; n <= 17; ++n) {
        if (cleared.count(n)) {
            model::_UserTutorial::clear(n);
        } else if (model::_UserTutorial::ptr row = model::_UserTutorial::findOne("tutorial_id = %d", n)) {
            row->cleared = 0;
            row.save();
        }
    }
    seeding.commit();
}

std::set<int> steps(int from, int to, std::set<int> more = {}) {
    for (int n = from; n <= to; ++n) more.insert(n);
    return more;
}

/// The screen the player sees: the incoming one while a fade runs.
platform::Scene* shownScene() {
    platform::Scene* running = platform::Director::getInstance().getRunningScene();
    if (auto* fade = platform::dyncast<platform::TransitionScene>(running)) return fade->getInScene();
    return running;
}

std::string shownKind() {
    platform::Scene* scene = shownScene();
    return scene ? scene->getKindName() : "";
}

/// Steps until the screen of kind `kind` shows and no fade runs; false after `frames` frames.
bool stepUntil(const std::string& kind, int frames = 240) {
    for (int i = 0; i < frames; ++i) {
        if (shownKind() == kind && shownScene() == platform::Director::getInstance().getRunningScene()) return true;
        LaunchedGame::step();
    }
    return false;
}

std::string kindOf(Scenes scenes) {
    const std::string name = scenesName(scenes);
    return name.substr(std::strlen("scene::"));
}

/// At once, as scripts and the title do: the title runs no bus queue.
void postSceneChange(layer::SelectIndex index) {
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(scene::SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(index, true)));
}

/// Records the menu index of every scene-change request.
class SceneChangeSpy : public platform::Ref, public event::IEventListener {
public:
    SceneChangeSpy() { event::EventManager::sharedManager()->addListener(scene::SceneChanger::kSceneChangeKey, this); }
    void stop() { event::EventManager::sharedManager()->removeListener(this); }
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override {
        if (auto* target = platform::dyncast<layer::SelectIndexObject>(event->getObject()))
            indices.push_back(static_cast<int>(target->getIndex()));
    }
    std::vector<int> indices;
};

class OpeningScreens : public ::testing::TestWithParam<platform::Size> {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.start(dataFolder(), GetParam(), testsupport::binaryDir() / "test-output" / "opening"));
    }
    void TearDown() override {
        manager::MessageBoxManager::sharedManager()->clear();
        game_.stop();
    }

    /// The game as it is after a restart: the splash, then the title.
    scene::OpeningScene* restartAtTitle() {
        platform::Director::getInstance().replaceScene(scene::SceneFactory::create(Scenes::Initialize));
        // The splash takes over on the next frame; the title before it must not count.
        LaunchedGame::step(2);
        EXPECT_TRUE(stepUntil("OpeningScene")) << shownKind();
        return platform::dyncast<scene::OpeningScene>(shownScene());
    }

    static platform::ControlButton* startButton(scene::OpeningScene* title) {
        return LaunchedGame::buttonTitled(title, "Tap to start");
    }

    LaunchedGame game_;
};

// A new player: the splash gives way to the title after a second, the start tap opens the story,
// the story types, a tap shows it whole, the next ends it, Master Ivo speaks, and his last line
// sends the player to the shop with tutorial 1 recorded.
TEST_P(OpeningScreens, ANewPlayerGoesFromTheSplashThroughTheStoryToTheShop) {
    seedTutorial({});
    testsupport::UiAudit& audit = game_.audit();
    scene::OpeningScene* title = restartAtTitle();
    ASSERT_NE(title, nullptr);
    const float visible = platform::Director::getInstance().getVisibleSize().height;
    ASSERT_NE(title->getBackground(), nullptr);
    EXPECT_FLOAT_EQ(title->getBackground()->getPosition().y, visible >= 568 ? 0.0f : -44.0f);
    ASSERT_NE(title->getIdText(), nullptr);
    EXPECT_FALSE(title->getIdText()->isVisible()) << "no server id on a desktop without a server";
    EXPECT_UI_AUDIT(audit, "title");

    ASSERT_NE(startButton(title), nullptr);
    LaunchedGame::tap(startButton(title));
    ASSERT_TRUE(stepUntil("OpeningTutorialScene")) << shownKind();
    auto* opening = platform::dyncast<scene::OpeningTutorialScene>(shownScene());
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(opening->getItemSprite(), nullptr);
    myui::OpeningText* story = opening->getOpeningText();
    ASSERT_NE(story, nullptr);
    platform::TestHarness::stepSeconds(1.5);
    EXPECT_GT(story->getPosition(), 0u);
    EXPECT_LT(story->getPosition(), story->getStory().size());
    EXPECT_UI_AUDIT(audit, "story: typing");

    LaunchedGame::tap(story->getButton());
    EXPECT_EQ(story->getText()->getString(), story->getStory());
    platform::TestHarness::stepSeconds(0.5);
    EXPECT_FALSE(story->isTyping());
    EXPECT_UI_AUDIT(audit, "story: whole");
    LaunchedGame::tap(story->getButton());
    EXPECT_TRUE(story->isFinishing());
    platform::TestHarness::stepSeconds(1.0);
    EXPECT_EQ(opening->getOpeningText(), nullptr) << "the story leaves when its Finish sequence ends";
    EXPECT_TRUE(util::ScriptRunner::shared()->isRunning());
    EXPECT_UI_AUDIT(audit, "opening tutorial: Master Ivo");

    const platform::Size window = platform::Director::getInstance().getWinSize();
    for (int i = 0; i < 3; ++i) {
        platform::TestHarness::tapAt(platform::Point(window.width * 0.5f, window.height * 0.5f));
        LaunchedGame::step(2);
    }
    ASSERT_TRUE(stepUntil("MyShopScene")) << shownKind();
    EXPECT_TRUE(model::_UserTutorial::isClear(1));
    EXPECT_FALSE(model::_UserTutorial::isClear(2));
}

// With a server identity the title shows it, readable over the picture; without one it is hidden.
TEST_P(OpeningScreens, TheTitleShowsTheServerIdOnlyWhenThereIsOne) {
    auto setDisplayId = [](const std::string& id) {
        marrowdin::Transaction saving(manager::DataManager::sharedManager()->getGameDataConnection());
        model::_UserExt::ptr ext = model::_UserExt::get();
        ext->display_id = id;
        ext.save();
        saving.commit();
    };
    setDisplayId("A1B2C3D4");
    scene::OpeningScene* title = restartAtTitle();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->getIdText(), nullptr);
    EXPECT_TRUE(title->getIdText()->isVisible());
    EXPECT_EQ(title->getIdText()->getString(), "ID: A1B2C3D4");
    EXPECT_UI_AUDIT(game_.audit(), "title: with server id");
    setDisplayId("");
    title = restartAtTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->getIdText()->isVisible());
}

// The start tap at every step of the tutorial: each row of the resume rule, and the two ways a
// finished tutorial goes on. Screens this build does not have yet are checked by the request the
// title posts; the screen itself is checked wherever it exists.
TEST_P(OpeningScreens, TheStartTapResumesTheTutorialWhereItStopped) {
    struct Case {
        const char* name;
        std::set<int> cleared;
        int row;          // of the resume rule; 0 when the tutorial is finished
        int index;        // the menu index posted; 0 when the title replaces the scene itself
        Scenes screen;
    };
    const std::set<int> shop = {1, 2, 4, 5};
    const Case cases[] = {
        {"new player", {}, 1, 0, Scenes::OpeningTutorial},
        {"story seen", {1}, 2, layer::IndexMyShop, Scenes::MyShop},
        {"shop intro done", {1, 2}, 2, layer::IndexMyShop, Scenes::MyShop},
        {"display set", {1, 2, 4}, 2, layer::IndexMyShop, Scenes::MyShop},
        {"first alchemy done", steps(6, 11, shop), 3, layer::IndexMyShop, Scenes::MyShop},
        {"second stocking done", steps(6, 12, shop), 3, layer::IndexMyShop, Scenes::MyShop},
        {"first stocking done", shop, 4, layer::IndexAlchemy, Scenes::Alchemy},
        {"back from the board", steps(6, 10, shop), 5, layer::IndexAlchemy, Scenes::Alchemy},
        {"alchemy intro done", steps(6, 6, shop), 6, layer::IndexCity, Scenes::City},
        {"sales report closed", steps(1, 13), 7, layer::IndexCity, Scenes::City},
        {"city intro done", steps(6, 7, shop), 8, layer::IndexCityShop, Scenes::Shop},
        {"city shop done", steps(6, 8, shop), 9, layer::IndexAdventure, Scenes::Adventure},
        {"set out once", steps(6, 9, shop), 10, layer::IndexAdventureMap, Scenes::AdventureMap},
        {"equipment lesson open", steps(1, 15), 0, layer::IndexAlchemy, Scenes::Alchemy},
        {"tutorial finished", steps(1, 14), 0, 0, Scenes::City},
        {"equipment lesson done", steps(1, 16), 0, 0, Scenes::City},
    };
    // One frame size is enough for the rule; the other runs the first case only.
    const bool wholeTable = GetParam().height == 960;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedTutorial(c.cleared);
        model::GlobalEntity::removeObject("dungeonId");
        model::GlobalEntity::removeObject("areaId");
        EXPECT_EQ(scene::OpeningScene::resumeFor().row, c.row);
        scene::OpeningScene* title = restartAtTitle();
        ASSERT_NE(title, nullptr);
        platform::RefPtr<SceneChangeSpy> spy(new SceneChangeSpy());
        spy->release();
        LaunchedGame::tap(startButton(title));
        spy->stop();
        if (c.index == 0) {
            EXPECT_TRUE(spy->indices.empty());
        } else {
            EXPECT_EQ(spy->indices, std::vector<int>{c.index});
        }
        if (c.row == 10) {
            EXPECT_EQ(model::GlobalEntity::getIntegerObject("dungeonId"), 1);
            EXPECT_EQ(model::GlobalEntity::getIntegerObject("areaId"), 1);
        }
        if (scene::SceneFactory::hasScene(c.screen)) {
            EXPECT_TRUE(stepUntil(kindOf(c.screen))) << "shows " << shownKind();
        } else {
            // Not built yet: the request is logged and the player stays on the title.
            LaunchedGame::step(90);
            EXPECT_EQ(shownKind(), "OpeningScene");
        }
        manager::MessageBoxManager::sharedManager()->clear();
        if (!wholeTable) break;
    }
}

// Typing: a story of n characters takes n + 1 steps after the first second; a multi-byte
// character is never cut; taps while typing show it whole and then do nothing until typing ends;
// the first tap after starts Finish, and further taps do nothing.
TEST_P(OpeningScreens, TheStoryTypesWholeCharactersAndAnswersTapsByItsState) {
    restartAtTitle();
    const std::string story = "錬金術の店\nAb";  // 5 three-byte characters, a line break, 2 letters
    platform::RefPtr<myui::OpeningText> text(myui::OpeningText::createWithStory(story));
    ASSERT_NE(text, nullptr);
    int finishes = 0;
    struct Counter : platform::Ref, event::IEventListener {
        int* count;
        explicit Counter(int* c) : count(c) {}
        platform::Ref* ccObject() override { return this; }
        void onEvent(event::Event*) override { ++*count; }
    };
    platform::RefPtr<Counter> counter(new Counter(&finishes));
    counter->release();
    event::EventManager::sharedManager()->addListener(myui::OpeningText::kFinishEvent, counter.get());
    shownScene()->addChild(text.get());

    int steps = 0;
    std::size_t last = text->getPosition();
    for (int frame = 0; frame < 600 && text->isTyping(); ++frame) {
        LaunchedGame::step();
        if (text->getPosition() != last) {
            if (steps == 0) {
                EXPECT_GE(frame, 58) << "typing waits a second after the widget is shown";
            }
            ++steps;
            last = text->getPosition();
            const std::string shown = text->getText()->getString();
            if (last <= story.size()) {
                EXPECT_EQ(shown, story.substr(0, last));
                const unsigned char next = last < story.size() ? static_cast<unsigned char>(story[last]) : 0;
                EXPECT_NE(next & 0xC0, 0x80) << "cut inside a character at byte " << last;
            }
        }
    }
    EXPECT_EQ(steps, 8 + 1);
    EXPECT_FALSE(text->isTyping());

    // A second widget: a tap while typing jumps to the end; the taps of the next steps do nothing.
    platform::RefPtr<myui::OpeningText> second(myui::OpeningText::createWithStory(story));
    shownScene()->addChild(second.get());
    platform::TestHarness::stepSeconds(1.2);
    ASSERT_TRUE(second->isTyping());
    second->onTap();
    EXPECT_EQ(second->getPosition(), story.size());
    EXPECT_EQ(second->getText()->getString(), story);
    second->onTap();
    EXPECT_FALSE(second->isFinishing()) << "still typing: the tap does nothing";
    platform::TestHarness::stepSeconds(0.3);
    ASSERT_FALSE(second->isTyping());
    second->onTap();
    EXPECT_TRUE(second->isFinishing());
    second->onTap();
    platform::TestHarness::stepSeconds(1.0);
    EXPECT_EQ(finishes, 1) << "one notice, at the end of Finish";
    event::EventManager::sharedManager()->removeListener(counter.get());
    text->removeFromParent();
    second->removeFromParent();
}

// The event screen: a script that does not exist, or no script at all, is logged and the player
// goes to the city, since the disabled menu would leave no way out. A script that exists runs
// under the header with the menu disabled.
TEST_P(OpeningScreens, TheEventScreenRunsItsScriptOrSendsThePlayerToTheCity) {
    seedTutorial(steps(1, 14));
    restartAtTitle();
    for (const char* key : {"no_such_script", ""}) {
        SCOPED_TRACE(key);
        restartAtTitle();
        model::GlobalEntity::setStringObject(key, scene::EventScene::kScriptKey);
        postSceneChange(layer::IndexEvent);
        ASSERT_TRUE(stepUntil("CityScene")) << shownKind();
        EXPECT_EQ(model::GlobalEntity::getStringObject(scene::EventScene::kScriptKey), nullptr);
    }

    model::GlobalEntity::setStringObject("mission_greta_after", scene::EventScene::kScriptKey);
    restartAtTitle();
    postSceneChange(layer::IndexEvent);
    ASSERT_TRUE(stepUntil("EventScene")) << shownKind();
    auto* event = platform::dyncast<scene::EventScene>(shownScene());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(model::GlobalEntity::getStringObject(scene::EventScene::kScriptKey), nullptr);
    EXPECT_TRUE(util::ScriptRunner::shared()->isRunning());
    ASSERT_NE(event->getGlobalMenu(), nullptr);
    ASSERT_NE(event->getHeader(), nullptr);
    EXPECT_UI_AUDIT(game_.audit(), "event screen: dialogue");
}

INSTANTIATE_TEST_SUITE_P(Frames, OpeningScreens,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
