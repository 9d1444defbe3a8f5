#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessStage.h"
#include "TestDatabases.h"
#include "platform/base/Geometry.h"

namespace scene {
class ShopScene;
}
namespace myui {
class TapItem;
}
namespace platform {
class Node;
}

namespace shoptest {

/// 22:00:00 UTC: the tests run on UTC, so hour boundaries fall on whole hours of this clock.
inline constexpr long kHourStart = 1699999200;

/// \brief A new player (300 G) on a fixed UTC clock over a small master world, with a headless stage.
///
/// Shop 1 (city 1) sells, in master order: 1 Moonleaf (100 G, stock 5, restock 3 + up to 5, Q30),
/// 2 Clear Water (10 G, stock 10, restock 10 + up to 10, quality 0), 3 Honey Bread (40 G, stock 2,
/// never restocked, Q20), 4 a recipe (120 G), 5 an additive (price 0), 6 a decoration (60 G) and
/// 7 a locked recipe (300 G). Shop 2 (city 2) sells 8 Moonleaf.
class ShopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void restartAt(platform::Size frame);

    static void frame(int frames = 1) { testsupport::runFrames(frames); }
    static void runSql(const std::string& sql);
    static int number(const std::string& sql);
    static void setClock(long seconds);
    static void setMoney(int money);
    static void clearTutorial(int id);
    /// The player rows and the inventory as text, to show that nothing changed.
    static std::string playerState();

    /// Stores `cityShopId` and makes the shop the running scene (the lesson cleared unless asked).
    scene::ShopScene* enterShop(int cityShopId, bool lessonCleared = true);
    /// The list entry of a master shop item, or null.
    static myui::TapItem* entry(scene::ShopScene* shop, int cityShopItemId);
    /// Taps an entry through the bus, as its button does.
    static void tap(myui::TapItem* item);
    /// A real touch down and up at the node's centre, then a frame.
    static void touch(const platform::Node* node);

    testsupport::HeadlessStage stage_;
    std::string savedTz_;
    bool hadTz_ = false;
};

}  // namespace shoptest
