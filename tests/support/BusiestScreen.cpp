/*
 * Builds a crowded alchemy screen by stocking a player file and then going through the same calls
 * and taps as play does. The data and the hooks come first, because the scene is created on top of
 * them. After that the compound list is opened, the salve chosen and the first material slot
 * tapped, with frames run in between so that each part exists before the next is used. A step that
 * doesn't produce its part ends the build with null.
 */
#include "BusiestScreen.h"

#include <memory>

#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "Model/_UserItemCollection.h"
#include "Model/_UserTutorial.h"
#include "Scene/AlchemyScene.h"
#include "TestPaths.h"
#include "UI/AlchemyWindow.h"
#include "UI/TabWindow.h"
#include "UI/TapItem.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/files/FileUtils.h"
#include "platform/testing/TestHarness.h"

namespace testsupport {

namespace {
constexpr int kSalve = 1;                                  // leaf, root and water, one each
constexpr int kLeaf = 1, kRoot = 2, kWater = 3;            // its materials
constexpr int kRecipe = 100;                               // the recipe that lists the salve
constexpr int kTutorialsOnThisScreen[] = {6, 11};          // would cover the screen with a script

// Finds the list entry with this id in whichever tab holds it, or returns null.
myui::TapItem* compoundEntry(scene::AlchemyScene* screen, int id) {
    if (!screen->getCompoundList()) return nullptr;
    // Each tab is set up before the search, so the result doesn't depend on which tab the screen
    // opened with. Tabs are numbered from 1.
    for (int tab = 1; tab <= scene::AlchemyScene::kCategories; ++tab) screen->setupTabItem(tab);
    for (const auto& [tab, items] : screen->getCompoundList()->getItems())
        for (const auto& item : items)
            if (auto* entry = platform::dyncast<myui::TapItem>(item.get()); entry && entry->getId() == id)
                return entry;
    return nullptr;
}
}  // namespace

scene::AlchemyScene* BusiestScreen::open(const std::filesystem::path& dataFolder, const platform::Size& frame) {
    // The engine returned by setShared() is dropped, so the recording engine stays in place after
    // this call.
    platform::AudioEngine::setShared(std::make_unique<platform::RecordingAudioEngine>());
    platform::FileUtils::shared().setSearchPaths({(assetsDir() / "resources-small").string() + "/"});
    platform::FileUtils::shared().setWritablePath(dataFolder.string() + "/");

    model::_User::checkAndCreate();
    {
        marrowdin::Transaction giving(manager::DataManager::sharedManager()->getGameDataConnection());
        // A data folder that was used before already holds the pieces and gets no more. In a new
        // one the leaves get qualities 1 to 100, so no two are alike.
        if (model::_UserItem::count("item_id = %d", kLeaf) < kPieces)
            for (int quality = 1; quality <= kPieces; ++quality) model::_UserItem::addItem(kLeaf, quality);
        for (int item : {kRoot, kWater, kRecipe})
            if (model::_UserItem::count("item_id = %d", item) == 0) model::_UserItem::addItem(item, 30);
        // Unlike the items above, these entries are added on each call, without a count first.
        for (int item : {kLeaf, kRoot, kWater, kRecipe}) model::_UserItemCollection::addIgnore(item);
        // Must come before the block ends, as the transaction object is destroyed there.
        giving.commit();
    }
    for (int tutorial : kTutorialsOnThisScreen) model::_UserTutorial::clear(tutorial);
    scene::AlchemyScene::Hooks hooks;
    // A runner that does nothing: a script that is still requested has no effect on the screen.
    // The hooks are set before the scene is created.
    hooks.runScript = [](const std::string&) {};
    scene::AlchemyScene::setHooks(hooks);

    platform::Director& director = platform::Director::getInstance();
    director.reset();
    platform::View* view = platform::View::create(frame);
    view->setDesignResolutionSize(320, 480, platform::ResolutionPolicy::ShowAll);
    director.setView(view);
    scene::AlchemyScene* screen = scene::AlchemyScene::create();
    if (!screen) return nullptr;
    director.runWithScene(screen);
    platform::TestHarness::step(2);

    screen->onAlchemy();
    platform::TestHarness::stepSeconds(1);
    // The list is looked up only after a second of frames, once the alchemy view has had time to
    // open.
    myui::TapItem* salve = compoundEntry(screen, kSalve);
    if (!salve) return nullptr;
    screen->onAlchemySelectItem(salve);
    myui::AlchemyWindow* window = screen->getAlchemyWindow();
    // Slot 1 is the salve's first material; without its entry there is nothing to tap.
    if (!window || !window->getMaterialEntry(1)) return nullptr;
    platform::TestHarness::tap(window->getMaterialEntry(1)->getButton());
    // Long enough for every opening animation to end.
    platform::TestHarness::stepSeconds(2);
    // The tap reports nothing itself, so the open material window is the proof that it worked.
    return window->getMaterialWindow(1) ? screen : nullptr;
}

}  // namespace testsupport
