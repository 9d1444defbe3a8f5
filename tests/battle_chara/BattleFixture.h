#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HeadlessStage.h"
#include "Model/BattleChara.h"
#include "TestDatabases.h"
#include "UiAudit.h"
#include "platform/base/RefPtr.h"

namespace battletest {

/// \brief A running headless scene over a small master database (below, in BattleFixture.cpp)
/// and an empty player database; the generator stands at the C library's default state.
class BattleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    platform::Scene* scene() const { return stage_.scene(); }
    static void frame(int frames = 1) { testsupport::runFrames(frames); }

    /// A fighter from enemy row `id`, added to the scene.
    model::BattleChara* enemy(int id);
    /// The player at its level, with what it wears, added to the scene.
    model::BattleChara* player();
    /// Wears a piece (a player row of "user_equipment").
    static void wear(int charaId, int itemId, int quality, const std::string& slot);
    /// Draws `n` times, to start a case further along the default sequence.
    static void skipDraws(int n);

    /// The device frame the stage is started at; other than the design frame, a UI audit of that
    /// frame is made before the stage.
    platform::Size frame_ = testsupport::HeadlessStage::kDesignFrame;
    std::unique_ptr<testsupport::UiAudit> audit_;

private:
    model::BattleChara* keep(model::BattleChara* chara);
    testsupport::HeadlessStage stage_;
};

}  // namespace battletest
