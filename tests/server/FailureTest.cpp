/*
 * Drives the game's client against local servers that are unreachable, slow, failing or answering
 * with something other than JSON, and checks what is posted and what is stored. One test takes a
 * table of such servers through a login and then points the same client at a working development
 * server. The other lets the login succeed and fails the upload that follows it. The recorder
 * counts over a whole test, so each wait names the total of events expected so far.
 */
#include <gtest/gtest.h>

#include <string>

#include "ClientFixture.h"
#include "RawHttpServer.h"
#include "ServerProcess.h"
#include "Model/PlayerRecord.h"
#include "Model/_UserExt.h"
#include "Util/Server.h"
#include "Util/ServerResponse.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/TestHarness.h"

using servertest::ServerProcess;
using testsupport::RawHttpServer;

namespace {

class ServerFailures : public servertest::ClientFixture {};

}  // namespace

// The server down, too slow or answering garbage: the call returns at once, frames keep running,
// the failure is logged and posted, nothing is stored, and the next occasion tries again.
TEST_F(ServerFailures, TheGameKeepsPlayingAndTriesAgainNextTime) {
    int downPort = 0;
    {
        // Built only to obtain a port number: leaving the block destroys the server, so the "down"
        // case calls a port it no longer serves.
        RawHttpServer gone([](const std::string&) { return RawHttpServer::Reply{}; });
        downPort = gone.port();
    }
    RawHttpServer slow([](const std::string&) {
        // This body would register an account if it were read; only the delay of 3000 against the
        // read timeout of 300 set below makes the case fail.
        return RawHttpServer::Reply{RawHttpServer::ok(R"({"result":0,"data":{"id":"a","token":"b"}})"), 3000};
    });
    RawHttpServer html([](const std::string&) {
        return RawHttpServer::Reply{RawHttpServer::ok("<html><body>Service Unavailable</body></html>")};
    });
    RawHttpServer unavailable([](const std::string&) { return RawHttpServer::Reply{RawHttpServer::ok("{}", 503)}; });
    platform::HttpClient::getInstance().setTimeoutForRead(300);

    struct Case {
        std::string name;
        std::string baseUrl;
        // 0 stands for a request that got no HTTP status; "garbage" keeps 200 because only its
        // body is unusable.
        long code;
        // Left empty, it skips the checks of both the log and the message.
        std::string log;
    };
    const Case cases[] = {
        {"down", "http://127.0.0.1:" + std::to_string(downPort) + "/", 0, "ServerError: 0"},
        {"slow", slow.baseUrl(), 0, "ServerError: 0"},
        {"unavailable", unavailable.baseUrl(), 503, "ServerError: 503"},
        {"garbage", html.baseUrl(), 200, ""},
    };
    std::size_t errors = 0;
    for (const Case& c : cases) {
        util::Server::setBaseUrl(c.baseUrl);
        log.clear();
        util::Server::login();  // without an account this registers
        EXPECT_EQ(recorder->count("Server::error()"), errors) << c.name << ": nothing is answered synchronously";
        platform::TestHarness::step(3);  // frames run while the request is out
        ASSERT_TRUE(waitForEvent("Server::error()", ++errors)) << c.name;
        auto* response = platform::dyncast<util::ServerResponse>(recorder->last("Server::error()"));
        ASSERT_TRUE(response) << c.name;
        EXPECT_EQ(response->getCode(), c.code) << c.name;
        if (!c.log.empty()) {
            EXPECT_TRUE(logged(c.log)) << c.name;
            EXPECT_EQ(response->getMessage(), "ServerError") << c.name;
        }
        EXPECT_FALSE(util::Server::isRegistered()) << c.name;
        EXPECT_FALSE(util::Server::isLogin()) << c.name;
    }
    EXPECT_EQ(recorder->count("Server::regist()"), 0u);

    // The server is back: the next occasion registers and logs in.
    testsupport::TempDir serverDir("alchemy-server-data");
    ServerProcess server(serverDir.str());
    util::Server::setBaseUrl(server.baseUrl());
    util::Server::login();
    ASSERT_TRUE(waitForEvent("Server::login()"));
    EXPECT_TRUE(util::Server::isRegistered());
    EXPECT_TRUE(util::Server::isLogin());
}

// A failed upload is not recorded as a backup, so the next login uploads again.
TEST_F(ServerFailures, AFailedUploadIsNotRecordedAsDone) {
    const std::string loginReply =
        R"({"result":0,"data":{"id":"u1","token":"t1","inviteId":"i1","app_version_android":"1.0.0"}})";
    int uploads = 0;
    // The handler captures by reference, so loginReply and uploads are declared before the server
    // and outlive it. A request for another path than the login counts as an upload.
    RawHttpServer server([&](const std::string& request) {
        if (request.find("/auth/login ") != std::string::npos) return RawHttpServer::Reply{RawHttpServer::ok(loginReply)};
        ++uploads;
        return RawHttpServer::Reply{RawHttpServer::ok("{}", 500)};
    });
    util::Server::setBaseUrl(server.baseUrl());
    {
        model::_UserExt::ptr ext = model::_UserExt::get();
        ext->display_id = "u1";
        ext->login_token = "secret";
        ext.save();
    }
    // 43200 seconds are 12 hours, the age at which a login uploads. The value is kept so that the
    // check after the failure can show it was left alone.
    const int due = model::PlayerRecord::now() - 43200;
    setDataSavedAt(due);

    util::Server::login();
    ASSERT_TRUE(waitForEvent("Server::error()"));
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(dataSavedAt(), due);
    EXPECT_EQ(recorder->count("Server::saveData()"), 0u);

    // Nothing is reset between the logins: the unchanged save time alone makes the backup due
    // again.
    util::Server::login();
    ASSERT_TRUE(waitForEvent("Server::error()", 2));
    EXPECT_EQ(uploads, 2);
}
