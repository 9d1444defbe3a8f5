/*
 * Checks what the game tells the outside world through the host: the device and version
 * identifiers, the User-Agent header and the share addresses. Each test runs against a fresh
 * desktop host on the shared bridge, and one takes the host's class away to see the fallback. The
 * share addresses are split back into decoded fields and compared with the settings they were
 * built from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <BuildSettings.h>

#include "Social/FB.h"
#include "Social/Twitter.h"
#include "TestPaths.h"
#include "Util/Server.h"
#include "Util/Util.h"
#include "platform/base/Log.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostBridge.h"
#include "platform/net/FormEncoding.h"

namespace {

// The bridge and the log sink are shared by the whole process, so TearDown puts both back. The
// host is dropped before the bridge is reset.
class Bridges : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<platform::DesktopHost>(platform::HostBridge::shared(),
                                                       platform::DesktopHost::Options{dir.str() + "/", "1.10.0", false});
    }
    void TearDown() override {
        host.reset();
        platform::HostBridge::shared().reset();
        platform::Log::setSink(nullptr);
    }
    // Declared before the host, so the folder whose path the host is given is removed after it.
    testsupport::TempDir dir;
    std::unique_ptr<platform::DesktopHost> host;
};

}  // namespace

// The identifiers are the host's answers; the installed version takes part in the update rule.
TEST_F(Bridges, IdentifiersComeFromTheHost) {
    // This is the version handed to the host in SetUp.
    EXPECT_EQ(util::Util::getAppVersion(), "1.10.0");
    EXPECT_EQ(util::Util::getUniqueueId(), host->deviceInfo().advertisingId());
    EXPECT_EQ(util::Util::getOSName(), host->deviceInfo().osName());
    EXPECT_EQ(util::Util::getDeviceName(), host->deviceInfo().deviceName());

    // Compared as text, "1.10.0" would sort before "1.9.9", because '1' comes before '9', and an
    // update would be asked for.
    util::Util::setServerAppVersion("1.9.9");
    EXPECT_FALSE(util::Util::isAppUpdate());  // numbers, not texts: 10 > 9
    util::Util::setServerAppVersion("1.10.1");
    EXPECT_TRUE(util::Util::isAppUpdate());
    // The server version is static and would otherwise carry over into later tests.
    util::Util::setServerAppVersion("");
}

// Without the host's class every identifier is empty and the User-Agent is still one clean line.
TEST_F(Bridges, AMissingHostClassGivesEmptyIdentifiers) {
    std::vector<std::string> log;
    platform::Log::setSink([&](platform::LogLevel, const std::string& line) { log.push_back(line); });
    // The removal lasts for this test only, since SetUp makes a new host for the next one.
    platform::HostBridge::shared().unregisterClass("net/mirtak/game/Util");
    EXPECT_EQ(util::Util::getAppVersion(), "");
    EXPECT_EQ(util::Util::getUniqueueId(), "");
    EXPECT_EQ(util::Util::getOSName(), "");
    EXPECT_EQ(util::Util::getDeviceName(), "");
    // The two slashes are the separators, left standing with nothing between them.
    EXPECT_EQ(util::Server::buildHeaders(), (std::vector<std::string>{"User-Agent: alchemy(//)"}));
    // getAppVersion() must stay the first call after the class is removed, because the first log
    // line is expected to name it.
    EXPECT_EQ(log.front(), "Failed to get method id of getAppVersion");
}

namespace {
// The query's fields, decoded, in order; a field that an unencoded value split shows up as extra.
std::vector<std::pair<std::string, std::string>> queryFields(const std::string& url) {
    std::vector<std::pair<std::string, std::string>> fields;
    // Without a '?' find() gives npos, and npos + 1 wraps to 0, so the whole text is read as the
    // query.
    std::string query = url.substr(url.find('?') + 1);
    // The "<=" keeps an empty last field: "a=1&" has size 4, the second round starts at 4, and an
    // empty field is added.
    for (std::size_t at = 0; at <= query.size();) {
        std::size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        const std::string field = query.substr(at, end - at);
        const std::size_t eq = field.find('=');
        // A field without '=' becomes both name and value through the same wrap to 0, so a stray
        // "x" is listed as {"x", "x"} and spoils the comparison.
        fields.emplace_back(field.substr(0, eq), platform::FormEncoding::decode(field.substr(eq + 1)));
        at = end + 1;
    }
    return fields;
}
}  // namespace

// The share addresses carry every value percent-encoded, so a message with spaces, "&" or "#"
// stays one field and reads back as it was.
TEST_F(Bridges, ShareAddressesAreEncoded) {
    const std::string web = settings::kWebBaseUrl;
    const std::string fb = social::FB::shareUrl();
    // rfind() with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(fb.rfind(settings::kSocialShareUrl, 0), 0u);
    EXPECT_EQ(queryFields(fb), (std::vector<std::pair<std::string, std::string>>{
                                   {"app_id", settings::kSocialAppId},
                                   {"display", "popup"},
                                   {"caption", settings::kShareMessage},
                                   {"link", web + "apps/alchemy/"},
                                   {"redirect_uri", web + "cb/alchemy_a.html"}}));
    const std::string tweet = social::Twitter::shareUrl();
    EXPECT_EQ(tweet.rfind(settings::kSocialTweetUrl, 0), 0u);
    EXPECT_EQ(queryFields(tweet), (std::vector<std::pair<std::string, std::string>>{
                                      {"text", std::string(settings::kShareMessage) + " " + settings::kShareLink}}));
    for (const std::string& url : {fb, tweet}) {
        EXPECT_EQ(url.find_first_of(" #"), std::string::npos) << url;
        // The search starts at 8 to pass over the address's own "://", which begins at index 4 for
        // http and 5 for https.
        EXPECT_EQ(url.find("://", 8), std::string::npos) << "a link inside stays encoded: " << url;
    }
    EXPECT_TRUE(social::FB::isAvailable() && social::FB::login() && social::Twitter::login());

    social::Twitter::sendShare();
    // One share must open the browser exactly once, with the same address that shareUrl() returns.
    ASSERT_EQ(host->browser().launches().size(), 1u);
    EXPECT_EQ(host->browser().launches()[0].url, social::Twitter::shareUrl());
    EXPECT_TRUE(host->browser().launches()[0].accepted);
}
