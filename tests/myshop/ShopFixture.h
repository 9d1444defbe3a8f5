#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "HeadlessStage.h"

namespace myshop {

/// \brief The built master data, a player whose shop, items and tutorials are emptied before each
/// test, and a fixed clock at `kStart`.
class ShopFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kStart = 1'800'000'000;

    void SetUp() override;
    void TearDown() override;

    /// Pieces of `itemId`, one per quality, also entered in the collection.
    static void give(int itemId, const std::vector<int>& qualities);
    /// The ids of the player's pieces of `itemId`.
    static std::vector<std::int64_t> pieces(int itemId);
    /// Puts the item on display and moves all its pieces into stock.
    static void displayAndStock(int itemId, const std::vector<int>& qualities);
    static void setClock(std::int64_t t);
    static void clearTutorials(const std::vector<int>& ids);
    /// Rows of the stock, unsold (`sold` false) or sold.
    static int stock(int itemId, bool sold);
    static std::int64_t nextSellTime(int itemId);

    testsupport::HeadlessStage stage_;
};

}  // namespace myshop
