/*
 * Runs the built game host as a separate headless process, feeds it a file of scripted input and
 * judges the run by what it leaves behind. Each test gives the host its own temporary data folder,
 * so no earlier save can affect the result, and reads the save or the analytics log there after
 * the process has ended. Pictures and the host's output go to the build's test-output folder. The
 * tests are skipped when the host has not been built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "KeyedDatabase.h"
#include "ProcessRun.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

// The game from a fresh data folder straight into the shop: the first-visit lesson is read and
// three Clear Water (10 G each) are bought with taps. The save the host leaves holds the result.
TEST(HostPurchase, AFreshPlayerBuysThreeClearWaterInTheFirstShop) {
    const fs::path host = testsupport::binaryDir() / "host/alchemy";
    if (!fs::exists(host)) GTEST_SKIP() << "the alchemy host is not built";
    testsupport::TempDir data("alchemy-shop-walk");
    const fs::path shots = testsupport::binaryDir() / "test-output" / "shop-walk";
    fs::create_directories(shots);
    // The run is limited by frames, so the scripted taps have to be finished within these 440; a
    // longer script needs a higher count.
    const testsupport::ProcessRun run = testsupport::ProcessRun::run(
        {host.string(), "--headless", "--frames", "440", "--input",
         (testsupport::sourceDir() / "tests/shop/host/purchase.txt").string(), "--screenshot-every", "40",
         shots.string(), "--data-dir", data.str(), "--size", "640x960", "--goto", "shop", "--start-time",
         "1700000000"},
        shots / "host.log");
    ASSERT_EQ(run.status, 0) << run.output;

    contenttest::KeyedDatabase save(data.path() / "game.sqlite3");
    // Three bottles at 10 G cost 30, so 270 means the player started with 300. The stock below
    // moves the same way, from 10 to 7.
    EXPECT_EQ(save.scalar("SELECT money FROM user;"), "270");
    EXPECT_EQ(save.scalar("SELECT COUNT(*) FROM user_item WHERE item_id = 3 AND quality = 0;"), "3");
    EXPECT_EQ(save.scalar("SELECT num FROM User_City_Shop_Item WHERE city_shop_item_id = 3;"), "7");
    EXPECT_EQ(save.scalar("SELECT cleared FROM user_tutorial WHERE tutorial_id = 8;"), "1")
        << "the lesson has ended by the time of the purchase it leads to";

    std::ifstream log(data.path() / "analytics.log");
    std::stringstream text;
    text << log.rdbuf();
    // The quotes are part of the search, so a longer name such as shop_10 does not match.
    EXPECT_NE(text.str().find("\"shop_1\""), std::string::npos) << text.str();
}

// In play the shop is reached from its town: the sign on Arlen's map opens it, and Close under the
// list leads back to Arlen.
TEST(HostPurchase, TheShopSignOpensTheShopAndCloseReturnsToTheTown) {
    const fs::path host = testsupport::binaryDir() / "host/alchemy";
    if (!fs::exists(host)) GTEST_SKIP() << "the alchemy host is not built";
    testsupport::TempDir data("alchemy-shop-sign");
    const fs::path shots = testsupport::binaryDir() / "test-output" / "shop-sign";
    fs::create_directories(shots);
    const testsupport::ProcessRun run = testsupport::ProcessRun::run(
        {host.string(), "--headless", "--frames", "360", "--input",
         (testsupport::sourceDir() / "tests/shop/host/city_to_shop.txt").string(), "--screenshot-every", "100",
         shots.string(), "--data-dir", data.str(), "--size", "640x960", "--goto", "city", "--start-time",
         "1700000000"},
        shots / "host.log");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream log(data.path() / "analytics.log");
    std::stringstream text;
    text << log.rdbuf();
    const std::string views = text.str();
    const std::size_t city = views.find("\"city_1\"");
    const std::size_t shop = views.find("\"shop_1\"");
    // Both must be found before their order is compared: npos is the largest value of its type, so
    // a missing shop entry would otherwise pass as coming after the city.
    ASSERT_NE(city, std::string::npos) << views;
    ASSERT_NE(shop, std::string::npos) << views;
    EXPECT_LT(city, shop);
    // The search starts at the shop entry, because the first city entry was already logged before
    // the shop opened.
    EXPECT_NE(views.find("\"city_1\"", shop), std::string::npos) << "back in Arlen after Close\n" << views;
}

}  // namespace
