// Which addresses the game's web views treat as its own, send to the browser, or read as messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Web/TrustedAddress.h"

namespace {

using web::TrustedAddress;

TEST(TrustedAddress, OnlyAddressesUnderTheGamesOwnBasesAreTrusted) {
    const std::vector<std::string> bases = {"https://game.quill.example/", "https://www.quill.example/web/"};
    const struct {
        const char* address;
        bool trusted;
    } cases[] = {
        {"https://game.quill.example/ad/alchemy_a.html", true},
        {"https://www.quill.example/web/apps/alchemy/help/?is_app=1", true},
        {"HTTPS://WWW.Quill.Example/web/apps/alchemy/info/?is_app=1", true},  // scheme and host in any case
        {"https://game.quill.example", true},                                 // the base's own root
        // look-alikes
        {"https://elsewhere.example/?u=https://game.quill.example/", false},  // base inside the query
        {"https://elsewhere.example/https://www.quill.example/web/", false},  // base inside the path
        {"https://game.quill.example.elsewhere.example/", false},             // base host as a prefix
        {"https://game.quill.example@elsewhere.example/", false},             // base host as user name
        {"https://game.quill.example:8443/", false},                          // another port
        {"http://game.quill.example/", false},                                // another scheme
        {"https://www.quill.example/webby/", false},                          // path only starts alike
        {"https://www.quill.example/", false},                                // above the site's base path
        {"https://www.quill.example/WEB/", false},                            // the path keeps its case
        {"https://gamequill.example/", false},
        {"javascript:location='https://game.quill.example/'", false},
        {"//game.quill.example/", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TrustedAddress::isTrusted(c.address, bases), c.trusted) << c.address;
}

TEST(TrustedAddress, TheBannerPageIsComparedWhole) {
    const std::string banner = "https://game.quill.example/ad/alchemy_a.html";
    EXPECT_TRUE(TrustedAddress::isSameAddress("HTTPS://Game.Quill.Example/ad/alchemy_a.html", banner));
    for (const char* other : {"https://game.quill.example/ad/alchemy_a.html?x=1", "https://game.quill.example/ad/",
                              "https://game.quill.example/ad/alchemy_a.html.elsewhere.example/",
                              "https://elsewhere.example/ad/alchemy_a.html"})
        EXPECT_FALSE(TrustedAddress::isSameAddress(other, banner)) << other;
}

TEST(TrustedAddress, OnlyWebAddressesMayLeaveForTheBrowserAndMessagesNever) {
    const struct {
        const char* address;
        bool browser;
        bool message;
    } cases[] = {
        {"http://shop.example/item", true, false},
        {"HTTPS://shop.example/item", true, false},
        {"intent://scan/#Intent;scheme=zxing;end", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"market://details?id=x", false, false},
        {"mailto:someone@example.com", false, false},
        {"quillbox://close", false, true},
        {"QuillBox://appccloud", false, true},
        {"https://shop.example/quillbox://close", true, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrustedAddress::isBrowserAddress(c.address), c.browser) << c.address;
        EXPECT_EQ(TrustedAddress::isGameMessage(c.address), c.message) << c.address;
    }
}

}  // namespace
