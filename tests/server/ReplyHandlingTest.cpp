/*
 * Checks how the game's client judges replies and what it sends. Some tests answer inside the
 * process through a fake transport and look at events, the stored account and the request tags;
 * the byte-for-byte test uses a socket server to see the raw requests, and one test calls the
 * response parser directly. Replies are delivered by the frames that waitForEvent and waitIdle
 * run, so one of them must come between a call and the checks of its effect. Events and tags add
 * up over a test, so expected counts are totals.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "Model/PlayerRecord.h"
#include "Model/_UserExt.h"
#include "RawHttpServer.h"
#include "Util/Server.h"
#include "Util/ServerResponse.h"
#include "Util/Util.h"
#include "platform/base/Values.h"
#include "platform/base/Clock.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/testing/TestHarness.h"

using platform::HttpClient;
using testsupport::RawHttpServer;

namespace {

/// Answers every request with one canned body through the client's stand-in transport.
class ReplyHandling : public servertest::ClientFixture {
protected:
    // Replaces the transport, so calling it again changes the answer for later requests. The body
    // and the code are copied into the lambda because it is used after this call has returned.
    void answer(std::string body, long code = 200) {
        HttpClient::getInstance().setFakeTransport([this, body, code](platform::HttpRequest* request) {
            paths.push_back(request->getTag());
            return HttpClient::FakeReply{true, code, body};
        });
    }
    // With an id and a token stored, login really logs in; without them it would register.
    void storeAccount() {
        model::_UserExt::ptr ext = model::_UserExt::get();
        ext->display_id = "D1";
        ext->login_token = "L1";
        ext.save();
    }
    // Request tags in the order in which the transport was asked, such as "auth/register". Nothing
    // clears them, so a test compares its whole history.
    std::vector<std::string> paths;
};

}  // namespace

// A reply that is not what the operation needs is an error: "Server::error()", nothing stored,
// nothing granted. Covers bad bodies, results, and missing or mistyped fields.
TEST_F(ReplyHandling, BadRepliesAreErrorsAndStoreNothing) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string body;
        std::string message;  // the error's message, when the reply names one
    };
    const auto regist = [] { util::Server::regist(); };
    // The account is stored inside the call because the loop deletes the row before each case.
    const auto login = [this] {
        storeAccount();
        util::Server::login();
    };
    const auto list = [] { util::Server::getPresentList(); };
    const auto receive = [] { util::Server::receivePresent(5); };
    // "result 1.5" is refused because its integer part is 1. A message is passed on only if it is
    // text, so the 7 ends up as an empty message. In "present not an object" the first element has
    // an id, yet the second one makes the whole list an error.
    const Case cases[] = {
        {"refused with a message", regist, R"({"result":1,"data":{"message":"x"}})", "x"},
        {"refused, message not a text", regist, R"({"result":1,"data":{"message":7}})", ""},
        {"result missing", regist, R"({"data":{"id":"a","token":"b"}})", ""},
        {"result a text", regist, R"({"result":"0","data":{"id":"a","token":"b"}})", ""},
        {"result 1.5", regist, R"({"result":1.5,"data":{"id":"a","token":"b"}})", ""},
        {"empty body", regist, "", ""},
        {"top level an array", regist, R"([{"result":0}])", ""},
        {"id missing", regist, R"({"result":0,"data":{"token":"b"}})", ""},
        {"id a number", regist, R"({"result":0,"data":{"id":12,"token":"b"}})", ""},
        {"token null", regist, R"({"result":0,"data":{"id":"a","token":null}})", ""},
        {"token empty", regist, R"({"result":0,"data":{"id":"a","token":""}})", ""},
        {"token splits a header", regist, R"({"result":0,"data":{"id":"a","token":"b\r\nx-evil: 1"}})", ""},
        {"data not an object", regist, R"({"result":0,"data":"id"})", ""},
        {"login without a token", login, R"({"result":0,"data":{"id":"u"}})", ""},
        {"login token an object", login, R"({"result":0,"data":{"id":"u","token":{}}})", ""},
        {"presents not an array", list, R"({"result":0,"data":{"present":{"id":1}}})", ""},
        {"present not an object", list, R"({"result":0,"data":{"present":[{"id":1},3]}})", ""},
        {"present without an id", list, R"({"result":0,"data":{"present":[{"itemId":1}]}})", ""},
        {"presents missing", list, R"({"result":0,"data":{}})", ""},
        {"received list empty", receive, R"({"result":0,"data":{"present":[]}})", ""},
        {"received not an object", receive, R"({"result":0,"data":{"present":["x"]}})", ""},
    };
    std::size_t errors = 0;
    for (const Case& c : cases) {
        // Clears what an earlier case left, such as the D1 account of the login cases, and forgets
        // the session, so that no case depends on the ones before it.
        model::PlayerRecord::connection().dbExecQuery("DELETE FROM user_ext;");
        model::_UserExt::get();
        util::Server::resetSession();
        answer(c.body);
        c.call();
        ASSERT_TRUE(waitForEvent("Server::error()", ++errors)) << c.what;
        auto* response = platform::dyncast<util::ServerResponse>(recorder->last("Server::error()"));
        ASSERT_TRUE(response) << c.what;
        EXPECT_EQ(response->getMessage(), c.message) << c.what;
        // The exchange itself succeeded and only the body was refused, so the status stays 200.
        EXPECT_EQ(response->getCode(), 200) << c.what;
        EXPECT_FALSE(util::Server::isLogin()) << c.what;
        // Each lambda has its own type, so the type held by the std::function picks out the regist
        // cases. The login cases store D1 themselves and could not pass a check for an empty id.
        if (c.call.target_type() == typeid(regist)) {
            EXPECT_EQ(displayId(), "") << c.what;
        }
    }
    // The recorder holds every server event of the test, so equal totals mean that only errors
    // were posted.
    EXPECT_EQ(recorder->entries.size(), errors) << "no success event for any of them";
}

// The reply's "result" counts as success when its integer part is 0, and getData walks objects only.
TEST_F(ReplyHandling, ResultAndPathLookUp) {
    util::ServerResponse* r = util::ServerResponse::create();
    // The integer part of 0.9 is 0, so this is a success. Paths are split at the slashes; a step
    // that finds nothing, or meets something other than an object, gives null, as "data/a/b/c"
    // does on reaching the text "x".
    r->parse(200, R"({"result":0.9,"data":{"a":{"b":"x"},"n":[1]}})");
    EXPECT_FALSE(r->isError());
    EXPECT_EQ(r->getData("data/a/b"), "x");
    EXPECT_TRUE(r->getData("data/a/c").is_null());
    EXPECT_TRUE(r->getData("data/n/0").is_null());  // an array stops the walk
    EXPECT_TRUE(r->getData("data/a/b/c").is_null());
    // The fraction is cut off towards zero, so -0.5 becomes 0 and passes; rounding down would have
    // given -1.
    r->parse(200, R"({"result":-0.5})");
    EXPECT_FALSE(r->isError());
    r->parse(200, R"({"result":-1})");
    EXPECT_TRUE(r->isError());
}

// Version requests: at most one per 7200 seconds (a login counts), and the server's version
// decides whether the installed 1.2.9 is due for an update.
TEST_F(ReplyHandling, VersionIsAskedAtMostEveryTwoHours) {
    platform::TestHarness::advanceClock(0);  // a fixed clock the test moves
    answer(R"({"result":0,"data":{"app_version_android":"1.3.0"}})");
    // No version is known from the server yet, so there is nothing to update to.
    EXPECT_FALSE(util::Util::isAppUpdate());
    util::Server::checkVersion();
    util::Server::checkVersion();  // while the first is out
    ASSERT_TRUE(waitIdle());
    util::Server::checkVersion();
    ASSERT_TRUE(waitIdle());
    // Three calls made one request: the second came while the first was out, the third within the
    // 7200 seconds.
    EXPECT_EQ(paths, (std::vector<std::string>{"version"}));
    EXPECT_EQ(util::Server::getAppVersion(), "1.3.0");
    EXPECT_EQ(util::Util::getServerAppVersion(), "1.3.0");
    EXPECT_TRUE(util::Util::isAppUpdate());

    // Exactly 7200 seconds later is still too early; the one second added below makes the next
    // request due.
    platform::TestHarness::advanceClock(7200);
    util::Server::checkVersion();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(paths.size(), 1u);
    platform::TestHarness::advanceClock(1);
    // The server now names the installed version, so an update is no longer due.
    answer(R"({"result":0,"data":{"app_version_android":"1.2.9"}})");
    util::Server::checkVersion();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(paths, (std::vector<std::string>{"version", "version"}));
    EXPECT_FALSE(util::Util::isAppUpdate());

    // A version reply without the version keeps the one known; a failed one is asked again.
    platform::TestHarness::advanceClock(7201);
    answer(R"({"result":0,"data":{}})");
    util::Server::checkVersion();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(util::Server::getAppVersion(), "1.2.9");
    // The clock stands still between the two calls below, so the second goes out only because a
    // failed request does not start the waiting time. Together with the three requests before them
    // this makes five.
    platform::TestHarness::advanceClock(7201);
    answer("{}", 500);
    util::Server::checkVersion();
    ASSERT_TRUE(waitIdle());
    util::Server::checkVersion();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(paths.size(), 5u);
    // The clock is shared by the whole process, so it is set back for the tests that run later.
    platform::Clock::useSystemClock();
}

// What the game sends, byte for byte: the User-Agent from the host's identifiers, encoded form
// values, and the account headers only once logged in.
TEST_F(ReplyHandling, RequestsAreSentByteForByte) {
    // The values contain a space, an ampersand and a plus sign to show where encoding applies: "D
    // 1" and "L&1" return as form values and are encoded, while "T+9" returns in a header and is
    // sent as it is.
    RawHttpServer server([](const std::string& request) {
        if (request.find("/auth/register ") != std::string::npos)
            return RawHttpServer::Reply{RawHttpServer::ok(R"({"result":0,"data":{"id":"D 1","token":"L&1"}})")};
        if (request.find("/auth/login ") != std::string::npos)
            return RawHttpServer::Reply{RawHttpServer::ok(R"({"result":0,"data":{"id":"u7","token":"T+9"}})")};
        return RawHttpServer::Reply{RawHttpServer::ok(R"({"result":0,"data":{}})")};
    });
    util::Server::setBaseUrl(server.baseUrl());
    util::Server::regist();
    ASSERT_TRUE(waitForEvent("Server::login()"));
    // Sent without encoding, this code would end at the ampersand and add a second field named id.
    util::Server::invite("a&id=b c");
    ASSERT_TRUE(waitForEvent("Server::invite()"));
    util::Server::payHistory(3, -2);
    ASSERT_TRUE(waitForEvent("Server::payHistory()"));

    const std::string uid = util::Util::getUniqueueId();
    const std::string agent = "User-Agent: alchemy(" + util::Util::getOSName() + "/" + util::Util::getDeviceName() + "/1.2.9)\r\n";
    const std::string head = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\nAccept: */*\r\n" + agent;
    const std::string account = "x-user-id: u7\r\nx-user-token:T+9\r\n";
    // The length counts the encoded body: "type=3&num=-2" gives 13.
    auto form = [](const std::string& body) {
        return "Content-Length: " + std::to_string(body.size()) +
               "\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n" + body;
    };
    ASSERT_EQ(uid.size(), 36u);
    // With the space at index 7, the machine name begins at index 8. The expected text takes that
    // name over unchanged, so the test relies on a name that needs no encoding.
    EXPECT_EQ(util::Util::getDeviceName().find(' '), 7u);  // "Desktop <machine>": the space is encoded below
    // The account headers appear only after the login. A fresh account row counts as just saved,
    // so the login sends no backup and these four requests are the complete list.
    const std::vector<std::string> expected = {
        "POST /alchemy/api/auth/register HTTP/1.1\r\n" + head +
            form("id=" + uid + "&os=" + util::Util::getOSName() + "&device=Desktop%20" +
                 util::Util::getDeviceName().substr(8)),
        "POST /alchemy/api/auth/login HTTP/1.1\r\n" + head + form("id=D%201&token=L%261&uid=" + uid),
        "POST /alchemy/api/user/invite HTTP/1.1\r\n" + head + account + form("invite=a%26id%3Db%20c"),
        "POST /alchemy/api/user/pay HTTP/1.1\r\n" + head + account + form("type=3&num=-2"),
    };
    EXPECT_EQ(server.requests(), expected);
}

// Occasions that come while a registration is out do not register a second account.
TEST_F(ReplyHandling, OneRegistrationAtATime) {
    answer(R"({"result":0,"data":{"id":"D5","token":"L5"}})");
    // The reply is not handled until frames run, so the two calls after this one find the
    // registration still out and send nothing. The single "auth/login" expected below follows from
    // the successful registration.
    util::Server::login();  // no account yet: registers
    util::Server::regist();
    util::Server::login();
    ASSERT_TRUE(waitForEvent("Server::login()"));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(paths, (std::vector<std::string>{"auth/register", "auth/login"}));
    EXPECT_EQ(recorder->count("Server::regist()"), 1u);
    EXPECT_EQ(displayId(), "D5");
}
