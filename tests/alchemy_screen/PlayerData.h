#pragma once

#include <vector>

#include "ScreenFixture.h"
#include "platform/app/View.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Scene.h"

namespace alchemyscreen {

/// \brief The built master data with a player whose progress is emptied before each test, and a
/// running scene of 320 × 480 points for the windows under test.
class PlayerData : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Empties the player's items, collection, made records and tutorials; alchemy level 1.
    static void resetPlayer();
    /// Pieces of `itemId`, one per quality, also entered in the collection.
    static void give(int itemId, const std::vector<int>& qualities);
    static void setAlchemyLevel(int level);
    static void clearTutorials(const std::vector<int>& ids);

    platform::Scene* scene_ = nullptr;

private:
    platform::RefPtr<platform::View> view_;
};

}  // namespace alchemyscreen
