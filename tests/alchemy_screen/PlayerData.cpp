/*
 * Gives the tests built on it one known starting player and a running scene. SetUp takes the audio
 * engine and writable folder from the base fixture, sets the asset search path, resets the
 * player's rows, then builds a view and runs a scene on it. TearDown has the base reset the
 * director before the view is taken away from it.
 */
#include "PlayerData.h"

#include <string>

#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "Model/_UserItemCollection.h"
#include "Model/_UserTutorial.h"
#include "TestDatabases.h"
#include "TestPaths.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/files/FileUtils.h"

namespace alchemyscreen {

void PlayerData::SetUp() {
    ScreenTest::SetUp();
    platform::FileUtils::shared().setSearchPaths({(testsupport::assetsDir() / "resources-small").string() + "/"});
    resetPlayer();

    platform::Director::getInstance().reset();
    view_ = platform::View::create(platform::Size(320, 480));
    view_->setDesignResolutionSize(320, 480, platform::ResolutionPolicy::ShowAll);
    platform::Director::getInstance().setView(view_.get());
    scene_ = platform::Scene::create();
    platform::Director::getInstance().runWithScene(scene_);
    step();
}

void PlayerData::resetPlayer() {
    marrowdin::Database& db = manager::DataManager::sharedManager()->getGameDataConnection();
    testsupport::emptyPlayerTables(db, {"user_item", "user_item_collection", "user_compound", "user_tutorial"});
    // The user row has to exist before the next call, because setAlchemyLevel asserts it.
    model::_User::checkAndCreate();
    setAlchemyLevel(1);
}

void PlayerData::TearDown() {
    ScreenTest::TearDown();
    platform::Director::getInstance().setView(nullptr);
    platform::AutoreleasePool::shared().drain();
}

void PlayerData::give(int itemId, const std::vector<int>& qualities) {
    marrowdin::Transaction giving(manager::DataManager::sharedManager()->getGameDataConnection());
    // Each listed quality is one addItem call: {50, 50, 80} makes three, but the item is entered
    // in the collection once. An empty list still enters it.
    for (int quality : qualities) model::_UserItem::addItem(itemId, quality);
    model::_UserItemCollection::addIgnore(itemId);
    giving.commit();
}

void PlayerData::setAlchemyLevel(int level) {
    model::_User::ptr user = model::_User::get();
    ASSERT_TRUE(user);
    user->alchemy_level = level;
    user->alchemy_exp = 0;
    user.save();
}

void PlayerData::clearTutorials(const std::vector<int>& ids) {
    for (int id : ids) model::_UserTutorial::clear(id);
}

}  // namespace alchemyscreen
