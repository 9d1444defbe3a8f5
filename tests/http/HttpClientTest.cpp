/*
 * Runs HttpClient against small local servers and checks the bytes it sends, the order and thread
 * of its callbacks, and how failures are reported. Requests are queued first; waitFor() then calls
 * dispatchResponses() on the test's own thread, and the callbacks run there and append to seen.
 * Because nothing is delivered outside that call, seen needs no lock and can be read freely
 * between dispatches.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RawHttpServer.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using testsupport::RawHttpServer;

namespace {

// Holds copies of what the callback saw, so the checks do not depend on the response object living
// on after the callback. The thread id shows where the callback ran.
struct Seen {
    std::string tag;
    bool succeed = false;
    long code = -1;
    std::string body;
    std::thread::id thread;
};

/// A client of its own whose responses the test dispatches, as the frame loop would.
class HttpClientTest : public ::testing::Test {
protected:
    // The notifier does nothing, so a finished transfer triggers no dispatch by itself and the
    // tests decide when callbacks run.
    HttpClientTest() { client.setNotifier([] {}); }

    void send(const std::string& url, const std::string& tag, std::vector<std::string> headers = {},
              std::string body = {}) {
        // The request is not deleted here; objects left in the autorelease pool are released when
        // TearDown drains it.
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        request->setHeaders(std::move(headers));
        request->setRequestData(std::move(body));
        request->setResponseCallback([this](HttpResponse* r) {
            seen.push_back({r->getHttpRequest()->getTag(), r->isSucceed(), r->getResponseCode(), r->getResponseData(),
                            std::this_thread::get_id()});
        });
        client.send(request);
    }

    // Dispatches until `count` callbacks ran; bounded so a lost reply fails instead of hanging.
    void waitFor(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seen.size() < count && std::chrono::steady_clock::now() < deadline) {
            client.dispatchResponses();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Equality also catches a surplus callback that arrived in the same dispatch, not just a
        // missing one.
        ASSERT_EQ(seen.size(), count);
    }

    void TearDown() override { platform::AutoreleasePool::shared().drain(); }

    HttpClient client;
    std::vector<Seen> seen;
};

}  // namespace

// The headers go in the caller's order and the form body as it is, byte for byte.
TEST_F(HttpClientTest, SendsHeadersAndBodyByteForByte) {
    RawHttpServer server([](const std::string&) { return RawHttpServer::Reply{RawHttpServer::ok("{}")}; });
    // The third header has no space after its colon, and the values contain percent escapes. Both
    // must arrive as written, neither tidied nor decoded or encoded again.
    send(server.baseUrl() + "alchemy/api/auth/login", "auth/login",
         {"User-Agent: alchemy(Linux/Desktop x86_64/1.2.9)", "x-user-id: u1", "x-user-token:t%2B"},
         "id=a%26b&token=t&uid=c");
    waitFor(1);
    EXPECT_TRUE(seen[0].succeed);
    EXPECT_EQ(seen[0].code, 200);
    EXPECT_EQ(seen[0].body, "{}");
    EXPECT_EQ(seen[0].thread, std::this_thread::get_id());

    const std::string port = std::to_string(server.port());
    ASSERT_EQ(server.requests().size(), 1u);
    // The whole request is compared, so an added, missing or reordered header fails.
    // Content-Length is 22, the length of the form body with %26 counted as three characters.
    EXPECT_EQ(server.requests()[0],
              "POST /alchemy/api/auth/login HTTP/1.1\r\n"
              "Host: 127.0.0.1:" + port + "\r\n"
              "Accept: */*\r\n"
              "User-Agent: alchemy(Linux/Desktop x86_64/1.2.9)\r\n"
              "x-user-id: u1\r\n"
              "x-user-token:t%2B\r\n"
              "Content-Length: 22\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\n"
              "\r\n"
              "id=a%26b&token=t&uid=c");
}

// A multipart upload carries the named part with the file's exact bytes.
TEST_F(HttpClientTest, UploadsAMultipartPart) {
    RawHttpServer server([](const std::string&) { return RawHttpServer::Reply{RawHttpServer::ok("{}")}; });
    // The length is given because of the zero byte: built from the pointer alone, the string would
    // stop after 15 characters. The 20 bytes include the literal's own terminator, and the padding
    // brings the part to 3020.
    std::string bytes("SQLite format 3\0\x01\x02\xff", 20);
    bytes += std::string(3000, 'x');
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.baseUrl() + "alchemy/api/user/data/save");
    request->addPart({"upload_data", "game.sqlite3", "application/octet-stream", bytes});
    request->setResponseCallback([this](HttpResponse* r) { seen.push_back({"", r->isSucceed(), r->getResponseCode(), "", {}}); });
    client.send(request);
    waitFor(1);
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string sent = server.requests()[0];
    EXPECT_NE(sent.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
    // With an Expect header the client could hold back the body until the server sent an interim
    // reply.
    EXPECT_EQ(sent.find("Expect:"), std::string::npos);
    // The boundary text is not fixed, so the match ends at the line break and the two dashes that
    // open the next delimiter; this still proves that nothing follows the file's bytes.
    EXPECT_NE(sent.find("Content-Disposition: form-data; name=\"upload_data\"; filename=\"game.sqlite3\"\r\n"
                        "Content-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n--"),
              std::string::npos);
}

// Nothing arrives before the main thread asks, and then in the order the transfers finished.
TEST_F(HttpClientTest, DeliversOnDispatchInArrivalOrder) {
    RawHttpServer slow([](const std::string&) { return RawHttpServer::Reply{RawHttpServer::ok("\"slow\""), 1000}; });
    RawHttpServer quick([](const std::string&) { return RawHttpServer::Reply{RawHttpServer::ok("\"quick\"")}; });
    send(slow.baseUrl(), "slow");
    send(quick.baseUrl(), "quick");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(seen.empty());
    // Both still count as pending, even if the quick reply is already in: a request leaves the
    // count on dispatch, not when its transfer ends.
    EXPECT_EQ(client.pendingCount(), 2u);
    waitFor(2);
    EXPECT_EQ(seen[0].tag, "quick");
    EXPECT_EQ(seen[1].tag, "slow");
    EXPECT_EQ(client.pendingCount(), 0u);
}

// Every way a transfer can fail ends in one callback that says so, with the status when one came.
TEST_F(HttpClientTest, FailuresEndInAFailedResponse) {
    // The inner scope destroys the server but keeps its port number, which leaves an address where
    // nothing should be listening.
    int downPort = 0;
    {
        RawHttpServer gone([](const std::string&) { return RawHttpServer::Reply{}; });
        downPort = gone.port();
    }
    RawHttpServer late([](const std::string&) { return RawHttpServer::Reply{RawHttpServer::ok("{}"), 5000}; });
    RawHttpServer broken([](const std::string&) { return RawHttpServer::Reply{RawHttpServer::ok("oops", 500)}; });
    RawHttpServer garbage([](const std::string&) { return RawHttpServer::Reply{"\x01\x02 not http at all\r\n\r\n"}; });
    RawHttpServer silent([](const std::string&) { return RawHttpServer::Reply{}; });
    RawHttpServer huge([](const std::string&) { return RawHttpServer::Reply{RawHttpServer::ok(std::string(5000, 'a'))}; });
    // The 300 ms limit is far below the late server's 5000 ms delay, and 1000 bytes is below the
    // huge body's 5000. The other replies stay within both limits.
    client.setTimeoutForRead(300);
    client.setMaxResponseSize(1000);

    send("http://127.0.0.1:" + std::to_string(downPort) + "/", "down");
    send(late.baseUrl(), "late");
    send(broken.baseUrl(), "500");
    send(garbage.baseUrl(), "garbage");
    send(silent.baseUrl(), "silent");
    send(huge.baseUrl(), "huge");
    send("file:///etc/passwd", "file");
    waitFor(7);
    for (const Seen& s : seen) {
        EXPECT_FALSE(s.succeed) << s.tag;
        // Replies may finish in any order, so the tag picks the expected code. The huge reply
        // keeps its 200 because the status line came before the body passed the limit; the others,
        // apart from the 500, never gave a usable status and report 0.
        EXPECT_EQ(s.code, s.tag == "500" ? 500 : (s.tag == "huge" ? 200 : 0)) << s.tag;
    }
}
