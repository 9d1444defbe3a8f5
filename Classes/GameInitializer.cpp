#include "GameInitializer.h"

#include <exception>

#include "Manager/SoundManager.h"
#include "Mapping/Database.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/PlayerRecord.h"
#include "Model/_UpdateSql.h"
#include "Model/_User.h"
#include "Model/_UserShopInfo.h"
#include "Layer/MyShopEconomy.h"
#include "Scene/InitializeScene.h"
#include "Scene/MyShopSceneEconomy.h"
#include "Util/ScriptMessageBoxes.h"
#include "Util/ScriptHookups.h"
#include "Util/Server.h"
#include "Util/Util.h"
#include "platform/base/Log.h"

void GameInitializer::init() {
    util::Util::initAppCCloud();
    manager::SoundManager::sharedManager()->initEvent();
    // The first access to the player database also puts both database files in place.
    model::_User::checkAndCreate();
    model::GlobalEntity::setStringObject(model::_User::get()->nickname, "_User::nickname");
    model::_UserShopInfo::checkAndCreate();
    layer::MyShopEconomy::setShared(&scene::MyShopSceneEconomy::shared());
    util::ScriptMessageBoxes::install();
    util::ScriptHookups::install();
    upgradePlayerData();
    // Both run asynchronously: start-up never waits for the server.
    if (util::Server::isRegistered()) {
        util::Server::login();
    } else {
        util::Server::regist();
    }
    model::GlobalEntity::setIntegerObject(1, "cityId");
}

bool GameInitializer::upgradePlayerData() {
    model::_User::ptr user = model::_User::get();
    if (!user) return false;
    const int from = user->version;
    if (!model::_UpdateSql::isUpdate(from)) return true;
    marrowdin::Database& db = model::PlayerRecord::connection();
    try {
        marrowdin::Transaction transaction(db);
        int version = from;
        for (const auto& statement : model::_UpdateSql::get(from)) {
            db.dbExecQuery(statement->sql);
            if (statement->version > version) version = statement->version;
        }
        // A statement may have changed the player row itself; read it again so saving the new
        // version does not write the stale values back over that change.
        user = model::_User::get();
        user->version = version;
        user.save();
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        PLATFORM_LOG_ERROR("GameInitializer: player data upgrade from version %d failed: %s", from,
                           error.what());
        return false;
    }
}

scene::InitializeScene* GameInitializer::makeFirstScene() { return scene::InitializeScene::create(); }
