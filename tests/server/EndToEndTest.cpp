#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClientFixture.h"
#include "Manager/DataManager.h"
#include "Model/PlayerRecord.h"
#include "Model/Present.h"
#include "Model/_UserExt.h"
#include "ServerProcess.h"
#include "Util/Server.h"
#include "Util/ServerResponse.h"
#include "Util/Util.h"
#include "platform/base/Values.h"

using servertest::ServerProcess;
using servertest::readFile;

namespace {

model::Present* presentAt(platform::Array* list, std::size_t index) {
    return platform::dyncast<model::Present>(list->objectAtIndex(index));
}

class EndToEnd : public servertest::ClientFixture {};

}  // namespace

// A new player registers, logs in, backs up the player data, lists a present the admin added and
// receives it, all over HTTP against the development server.
TEST_F(EndToEnd, RegisterLoginBackupPresentsReceive) {
    testsupport::TempDir serverDir("alchemy-server-data");
    ServerProcess server(serverDir.str(), {"--app-version", "1.3.0"});
    util::Server::setBaseUrl(server.baseUrl());
    setDataSavedAt(model::PlayerRecord::now() - 43200);  // the last backup is 12 hours old
    std::string uploaded;
    const std::string playerFile = manager::DataManager::sharedManager()->getGameDataPath();

    ASSERT_FALSE(util::Server::isRegistered());
    util::Server::regist();
    ASSERT_TRUE(waitForEvent("Server::login()"));
    uploaded = readFile(playerFile);  // the bytes the login's upload read
    ASSERT_TRUE(waitForEvent("Server::saveData()"));

    EXPECT_EQ(recorder->keys(), (std::vector<std::string>{"Server::regist()", "Server::login()", "Server::saveData()"}));
    EXPECT_TRUE(util::Server::isRegistered());
    EXPECT_TRUE(util::Server::isLogin());
    EXPECT_EQ(util::Server::getAppVersion(), "1.3.0");
    EXPECT_TRUE(util::Util::isAppUpdate());  // 1.2.9 installed
    EXPECT_GE(dataSavedAt(), model::PlayerRecord::now() - 5);
    const std::string backup = readFile(serverDir.path() / "backups" / "1.sqlite3");
    EXPECT_EQ(backup.size(), uploaded.size());
    EXPECT_TRUE(backup == uploaded);

    // The admin adds a present for this account while the server runs.
    std::string output;
    ASSERT_EQ(ServerProcess::run({"--data", serverDir.str(), "add-present", "--user", displayId(), "--item", "7",
                                  "--num", "3", "--title", "Welcome gift"},
                                 &output),
              0)
        << output;

    util::Server::getPresentList();
    ASSERT_TRUE(waitForEvent("Server::getPresentList()"));
    auto* list = platform::dyncast<platform::Array>(recorder->last("Server::getPresentList()"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 1u);
    model::Present* present = presentAt(list, 0);
    ASSERT_TRUE(present);
    EXPECT_EQ(present->getItemId(), 7);
    EXPECT_EQ(present->getNum(), 3);
    EXPECT_EQ(present->getTitle(), "Welcome gift");
    const int presentId = present->getId();
    EXPECT_GT(presentId, 0);

    util::Server::receivePresent(presentId);
    ASSERT_TRUE(waitForEvent("Server::recbPresent()"));
    auto* received = platform::dyncast<model::Present>(recorder->last("Server::recbPresent()"));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->getId(), presentId);
    EXPECT_GT(received->getReceivedAt(), 0);

    // Received once: it is gone from the list, and a second receive is refused.
    util::Server::getPresentList();
    ASSERT_TRUE(waitForEvent("Server::getPresentList()", 2));
    EXPECT_EQ(platform::dyncast<platform::Array>(recorder->last("Server::getPresentList()"))->count(), 0u);
    util::Server::receivePresent(presentId);
    ASSERT_TRUE(waitForEvent("Server::error()"));
    EXPECT_EQ(platform::dyncast<util::ServerResponse>(recorder->last("Server::error()"))->getMessage(), "no such present");
    EXPECT_EQ(recorder->count("Server::recbPresent()"), 1u);

    // The other operations of a logged-in player.
    util::Server::payHistory(2, -1);
    ASSERT_TRUE(waitForEvent("Server::payHistory()"));
    util::Server::invite("no-such-code");
    ASSERT_TRUE(waitForEvent("Server::error()", 2));
    EXPECT_EQ(platform::dyncast<util::ServerResponse>(recorder->last("Server::error()"))->getMessage(),
              "unknown invite code");

    // The server's log names paths and statuses, never a token.
    EXPECT_EQ(server.stop(), 0);
    const std::string serverLog = readFile(serverDir.path() / "server.log");
    EXPECT_NE(serverLog.find("POST /alchemy/api/auth/login 200"), std::string::npos);
    EXPECT_EQ(serverLog.find(model::_UserExt::get()->login_token), std::string::npos);
    for (const std::string& line : log) EXPECT_EQ(line.find(model::_UserExt::get()->login_token), std::string::npos);
}

// A second run logs in with the stored account, and a login within 12 hours of the last backup
// uploads nothing; one after 12 hours uploads once.
TEST_F(EndToEnd, LaterRunsLogInAndBackUpEveryTwelveHours) {
    testsupport::TempDir serverDir("alchemy-server-data");
    ServerProcess server(serverDir.str());
    util::Server::setBaseUrl(server.baseUrl());
    util::Server::regist();
    ASSERT_TRUE(waitForEvent("Server::login()"));
    const std::string account = displayId();
    EXPECT_EQ(recorder->count("Server::saveData()"), 0u);  // a fresh row counts as just saved

    util::Server::resetSession();  // a new process
    setDataSavedAt(model::PlayerRecord::now() - 11 * 3600);
    util::Server::login();
    ASSERT_TRUE(waitForEvent("Server::login()", 2));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(recorder->count("Server::saveData()"), 0u);
    EXPECT_EQ(recorder->count("Server::regist()"), 1u);
    EXPECT_EQ(displayId(), account);
    EXPECT_FALSE(std::filesystem::exists(serverDir.path() / "backups" / "1.sqlite3"));

    util::Server::resetSession();
    setDataSavedAt(model::PlayerRecord::now() - 12 * 3600);
    util::Server::login();
    ASSERT_TRUE(waitForEvent("Server::saveData()"));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(recorder->count("Server::saveData()"), 1u);
    EXPECT_TRUE(std::filesystem::exists(serverDir.path() / "backups" / "1.sqlite3"));
}
