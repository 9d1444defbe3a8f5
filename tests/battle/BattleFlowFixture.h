#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessStage.h"
#include "Layer/BattleLayer.h"
#include "Model/BattleChara.h"
#include "UiAudit.h"
#include "platform/base/RefPtr.h"

namespace battleflow {

/// The C library's 48-bit generator written out on its own, from its default (unseeded) state,
/// so that tests work out what the battle should draw without calling the game's code.
class Draws {
public:
    std::uint32_t nextRaw() {
        x_ = (0x5DEECE66DULL * x_ + 0xBULL) & ((1ULL << 48) - 1);
        return static_cast<std::uint32_t>(x_ >> 17);
    }
    float next() { return static_cast<float>(nextRaw()) * (1.0f / 2147483648.0f); }
    void skip(int n) {
        for (int i = 0; i < n; ++i) nextRaw();
    }

private:
    std::uint64_t x_ = 0;
};

/// \brief A headless scene over a small battle world (BattleFlowFixture.cpp) and a fresh save,
/// with what the adventure board does at a battle start: the party's battle characters from the
/// save (player, then the owned companions), the battle row's meta data, HP and MP written, the
/// layer created, set up and laid over the scene. The generator stands at its default state.
class BattleFlowTest : public ::testing::Test {
public:
    /// A tap through the touch dispatcher at the node's centre, then two frames.
    static void tap(const platform::Node* node);
    /// Frames until `done` or `limit` frames; true when done.
    static bool runUntil(const std::function<bool()>& done, int limit = 1200);

protected:
    // Enemy parties of the small world.
    static constexpr int kTwoEnemies = 1;   // slime + bat, escapable
    static constexpr int kBoss = 2;         // the boss: no escape
    static constexpr int kSlowEnemy = 3;    // a snail: every escape succeeds
    static constexpr int kFastEnemy = 4;    // a wisp: escapes mostly fail
    static constexpr int kOgre = 5;         // kills the party in one turn
    static constexpr int kRichEnemy = 6;    // a golem of 1 HP that gives 140 experience
    static constexpr int kThreeEnemies = 7;

    void SetUp() override;
    void TearDown() override;
    platform::Scene* scene() const { return stage_.scene(); }
    static void frame(int frames = 1);

    /// Adds the companion (chara 2) to the save.
    static void ownCompanion();
    /// The board's party from the save; with `fromRow` HP and MP come from the battle row.
    void makeParty(bool fromRow = false);
    /// Battle row + layer, as the board does when the start effect goes black.
    layer::BattleLayer* startBattle(int enemyPartyId);
    /// Takes the layer away as a restart would (nothing is written), dropping the party too.
    void dropBattle();

    void tapButton(const std::string& name);
    /// Runs a turn from the battle button to the next choice (or the end of the battle).
    bool playTurn();

    layer::BattleLayer* battle() const { return battle_.get(); }
    model::BattleChara* member(int i) const { return party_.at(i).get(); }
    std::vector<model::BattleChara*> partyList() const;

    platform::Size frame_ = testsupport::HeadlessStage::kDesignFrame;
    std::unique_ptr<testsupport::UiAudit> audit_;
    std::vector<platform::RefPtr<model::BattleChara>> party_;
    platform::RefPtr<layer::BattleLayer> battle_;

private:
    testsupport::HeadlessStage stage_;
};

}  // namespace battleflow
