// The development server's static pages: the addresses the game's web views ask for are there,
// each page of the page layer offers its close message, and an unknown page is not found.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ServerProcess.h"
#include "TestPaths.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace {

struct Page {
    long code = 0;
    std::string body;
};

// Turns the client's callback interface into a blocking call. If no answer comes within 10 seconds
// the page keeps code 0 and an empty body, so the caller's checks fail as well.
Page get(platform::HttpClient& client, const std::string& url) {
    Page page;
    bool done = false;
    platform::HttpRequest* request = platform::HttpRequest::create();
    request->setRequestType(platform::HttpRequest::Type::Get);
    request->setUrl(url);
    request->setResponseCallback([&](platform::HttpResponse* r) {
        page.code = r->getResponseCode();
        page.body = r->getResponseData();
        done = true;
    });
    client.send(request);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop has to pump the client itself, since responses are handed over through
    // dispatchResponses; the short sleep keeps it from spinning.
    while (!done && std::chrono::steady_clock::now() < deadline) {
        client.dispatchResponses();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done) << url;
    return page;
}

TEST(WebPages, TheGamesPagesAreServedAndCloseThroughTheGamesMessage) {
    testsupport::TempDir dir{"alchemy-web-pages"};
    // Declared after dir and so destroyed before it: the process that writes its log there has
    // ended by the time the folder object goes.
    servertest::ServerProcess server(dir.str());
    platform::HttpClient client;
    client.setNotifier([] {});
    const struct {
        const char* path;
        const char* title;
        // Whether the body must contain the close message; false means it must be absent, not
        // merely unchecked.
        bool closes;
    } pages[] = {
        {"web/apps/alchemy/help/?is_app=1", "<title>Help</title>", true},
        {"web/apps/alchemy/credit/?is_app=1", "<title>Credits</title>", true},
        {"web/apps/alchemy/info/?is_app=1", "<title>News</title>", true},
        {"ad/alchemy_a.html", "quillbox://show:", false},
        {"adcache/ad/alchemy_a.html", "quillbox://show:", false},
        {"store/alchemy", "<title>Store</title>", true},
    };
    for (const auto& p : pages) {
        const Page page = get(client, server.baseUrl() + p.path);
        EXPECT_EQ(page.code, 200) << p.path;
        EXPECT_NE(page.body.find(p.title), std::string::npos) << p.path;
        // Compares two booleans, so an ad page that did contain the close address would fail just
        // as a help page without it would.
        EXPECT_EQ(page.body.find("quillbox://close") != std::string::npos, p.closes) << p.path;
    }
    EXPECT_EQ(get(client, server.baseUrl() + "web/apps/alchemy/nothing/").code, 404);
    platform::AutoreleasePool::shared().drain();
}

}  // namespace
