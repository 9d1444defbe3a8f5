/*
 * Tests the development server directly over HTTP, without the game's own server calls. A plain
 * client posts forms, headers and uploads, and the checks look at the replies, the files in the
 * server's folder and the results of its admin command line. Each test gets its own folder and
 * server process, so accounts and presents start afresh. signUp has to come first where a request
 * needs an account, because the headers are built from what it returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ServerProcess.h"
#include "TestPaths.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

using nlohmann::json;
using servertest::ServerProcess;
using servertest::readFile;

namespace {

/// The development server with a small backup limit, and a plain client that waits for each reply.
class ReferenceServer : public ::testing::Test {
protected:
    ReferenceServer() : server(dir.str(), {"--max-backup-bytes", "1000", "--app-version", "2.0.1"}) {
        // The notifier has nothing to do because post polls for replies itself.
        client.setNotifier([] {});
    }
    // This body runs before the members are destroyed, so objects waiting in the shared pool are
    // released while the client and the server still exist.
    ~ReferenceServer() override { platform::AutoreleasePool::shared().drain(); }

    struct Reply {
        long code = 0;
        json body;
    };
    struct Account {
        std::string id, loginToken, accessToken, inviteId;
        // The second header has no space after its colon, which is the form the game sends.
        std::vector<std::string> headers() const { return {"x-user-id: " + id, "x-user-token:" + accessToken}; }
    };

    // Sends one request and polls until its reply arrives, so tests can read as a plain sequence
    // of calls. upload is a pointer so that "no file part" differs from an empty file. After ten
    // seconds without a reply a failure is recorded, and the caller gets code 0 and a null body.
    Reply post(const std::string& path, const std::string& form = {}, std::vector<std::string> headers = {},
               const std::string* upload = nullptr) {
        Reply reply;
        bool done = false;
        platform::HttpRequest* request = platform::HttpRequest::create();
        request->setUrl(server.baseUrl() + "alchemy/api/" + path);
        request->setHeaders(std::move(headers));
        request->setRequestData(form);
        if (upload) request->addPart({"upload_data", "game.sqlite3", "application/octet-stream", *upload});
        request->setResponseCallback([&](platform::HttpResponse* r) {
            reply.code = r->getResponseCode();
            // With exceptions turned off, text that is not JSON gives a discarded value, which is
            // not an object and so fails the first test in refused.
            reply.body = json::parse(r->getResponseData(), nullptr, false);
            done = true;
        });
        client.send(request);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            client.dispatchResponses();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(done) << path;
        return reply;
    }

    // Registering yields the lasting id and login token; logging in with these yields the access
    // token that the headers need and the invite code.
    Account signUp() {
        Account a;
        const Reply r = post("auth/register", "id=x&os=Linux&device=Desktop");
        a.id = r.body["data"]["id"];
        a.loginToken = r.body["data"]["token"];
        const Reply l = post("auth/login", "id=" + a.id + "&token=" + a.loginToken + "&uid=x");
        a.accessToken = l.body["data"]["token"];
        a.inviteId = l.body["data"]["inviteId"];
        return a;
    }

    // A refusal is result 1 with the reason under data; the HTTP status is not looked at.
    // is_object comes first because looking up a name in something other than an object throws.
    static bool refused(const Reply& r, const std::string& message) {
        return r.body.is_object() && r.body["result"] == 1 && r.body["data"]["message"] == message;
    }

    // The order of these members matters: server is started with the path of dir, and since
    // members are destroyed in reverse, the folder outlives the server.
    testsupport::TempDir dir{"alchemy-reference-server"};
    ServerProcess server;
    platform::HttpClient client;
};

}  // namespace

// Accounts: random identities, logins checked against the stored token, access tokens that
// replace each other, and the database keeping digests only.
TEST_F(ReferenceServer, AccountsAndTokens) {
    const Account a = signUp();
    const Account b = signUp();
    EXPECT_EQ(a.id.size(), 16u);
    EXPECT_EQ(a.loginToken.size(), 64u);
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.loginToken, b.loginToken);

    struct Case {
        const char* what;
        std::string form;
    };
    // The first two rows combine valid values of two accounts, so checking the id or the token on
    // its own would let them through. The quoted id is encoded so that its quotes and equals signs
    // arrive as part of the value. One message serves all rows and does not tell whether the id
    // exists.
    const Case wrong[] = {
        {"wrong token", "id=" + a.id + "&token=" + b.loginToken},
        {"another account's id", "id=" + b.id + "&token=" + a.loginToken},
        {"no token", "id=" + a.id},
        {"quoted id", "id=" + platform::FormEncoding::encode("' OR '1'='1") + "&token=" + a.loginToken},
        {"unknown id", "id=ffffffffffffffff&token=" + a.loginToken},
    };
    for (const Case& c : wrong) EXPECT_TRUE(refused(post("auth/login", c.form), "unknown account or token")) << c.what;

    const Reply version = post("version");
    EXPECT_EQ(version.body["data"]["app_version_android"], "2.0.1");

    // Without the headers of a login, or with an old access token, nothing is done for the account.
    EXPECT_EQ(post("present/list").code, 401);
    // The token is a current one but belongs to the other account, so it must be checked together
    // with the id.
    EXPECT_EQ(post("present/list", {}, {"x-user-id: " + a.id, "x-user-token:" + b.accessToken}).code, 401);
    EXPECT_EQ(post("present/list", {}, a.headers()).code, 200);
    // A new login replaces the access token: the headers that just gave 200 now give 401, and the
    // same id with the new token gives 200.
    const Reply again = post("auth/login", "id=" + a.id + "&token=" + a.loginToken);
    EXPECT_EQ(post("present/list", {}, a.headers()).code, 401);
    Account renewed = a;
    renewed.accessToken = again.body["data"]["token"];
    EXPECT_EQ(post("present/list", {}, renewed.headers()).code, 200);

    // The file is searched as raw bytes, so a token stored as plain text would show up.
    const std::string database = readFile(dir.path() / "server.sqlite3");
    EXPECT_EQ(database.find(a.loginToken), std::string::npos);
    EXPECT_EQ(database.find(renewed.accessToken), std::string::npos);
}

// Backups: one file per account, the size limit enforced, a refused upload leaving the old one.
TEST_F(ReferenceServer, BackupsPerAccountWithASizeLimit) {
    const Account a = signUp();
    const Account b = signUp();
    const std::string first(600, 'a');
    const std::string second(700, 'b');
    // The fixture sets the limit to 1000 bytes, so 1001 is the smallest size over it.
    const std::string tooLarge(1001, 'c');
    EXPECT_EQ(post("user/data/save", {}, a.headers(), &first).body["result"], 0);
    EXPECT_EQ(post("user/data/save", {}, b.headers(), &second).body["result"], 0);
    EXPECT_TRUE(refused(post("user/data/save", {}, a.headers(), &tooLarge), "backup too large"));
    // Here upload_data is an ordinary form field, which does not count as an uploaded file.
    EXPECT_TRUE(refused(post("user/data/save", "upload_data=x", a.headers()), "no upload_data"));
    // Backups are numbered in the order of signing up, a as 1 and b as 2. The first file still
    // holds the 600 bytes sent before the refused upload.
    EXPECT_EQ(readFile(dir.path() / "backups" / "1.sqlite3"), first);
    EXPECT_EQ(readFile(dir.path() / "backups" / "2.sqlite3"), second);
}

// Invites, pay reports and presents from the admin command line.
TEST_F(ReferenceServer, InvitesPayReportsAndPresents) {
    const Account a = signUp();
    const Account b = signUp();
    // The order matters: the two refused codes must not use up the account's single invite, so b's
    // code still works after them and is refused only the second time.
    EXPECT_TRUE(refused(post("user/invite", "invite=" + a.inviteId, a.headers()), "own invite code"));
    EXPECT_TRUE(refused(post("user/invite", "invite=nothing", a.headers()), "unknown invite code"));
    EXPECT_EQ(post("user/invite", "invite=" + b.inviteId, a.headers()).body["result"], 0);
    EXPECT_TRUE(refused(post("user/invite", "invite=" + b.inviteId, a.headers()), "an invite code was already used"));

    EXPECT_EQ(post("user/pay", "type=2&num=-1", a.headers()).body["result"], 0);
    // In turn: a missing number, a type that is not a number, a fraction, and a value beyond the
    // 2147483647 that a 32-bit int can hold.
    for (const char* bad : {"type=2", "type=x&num=1", "type=2&num=1.5", "type=2&num=99999999999"})
        EXPECT_TRUE(refused(post("user/pay", bad, a.headers()), "bad report")) << bad;

    std::string out;
    // Without --user the present is for all accounts, with it for one, so a will list two and b
    // one.
    EXPECT_EQ(ServerProcess::run({"--data", dir.str(), "add-present", "--item", "3", "--title", "For all"}, &out), 0) << out;
    EXPECT_EQ(ServerProcess::run({"--data", dir.str(), "add-present", "--item", "4", "--num", "2", "--title", "For A",
                                  "--user", a.id}, &out), 0) << out;
    // The result is 1 when the arguments are well formed but the user is unknown, and 2 when they
    // are unusable, as with a missing title or item 0. The list sizes below also show that none of
    // these calls added a present.
    EXPECT_EQ(ServerProcess::run({"--data", dir.str(), "add-present", "--item", "5", "--title", "x", "--user", "nobody"}, &out), 1);
    EXPECT_EQ(ServerProcess::run({"--data", dir.str(), "add-present", "--item", "5"}, &out), 2);
    EXPECT_EQ(ServerProcess::run({"--data", dir.str(), "add-present", "--item", "0", "--title", "x"}, &out), 2);

    const json listA = post("present/list", {}, a.headers()).body["data"]["present"];
    const json listB = post("present/list", {}, b.headers()).body["data"]["present"];
    ASSERT_EQ(listA.size(), 2u);
    ASSERT_EQ(listB.size(), 1u);
    EXPECT_EQ(listA[1]["itemId"], 4);
    EXPECT_EQ(listA[1]["num"], 2);
    EXPECT_EQ(listB[0]["title"], "For all");

    // B cannot take A's present; A takes it once.
    const std::string forA = "id=" + std::to_string(listA[1]["id"].get<long>());
    // The refused attempt by b must leave the present in place, as a still receives it on the next
    // line.
    EXPECT_TRUE(refused(post("present/recv", forA, b.headers()), "no such present"));
    EXPECT_EQ(post("present/recv", forA, a.headers()).body["data"]["present"][0]["itemId"], 4);
    EXPECT_TRUE(refused(post("present/recv", forA, a.headers()), "no such present"));
    EXPECT_TRUE(refused(post("present/recv", "id=abc", a.headers()), "bad present id"));
}
