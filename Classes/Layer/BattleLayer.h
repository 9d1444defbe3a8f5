#pragma once

#include <vector>

#include "platform/scene/Layer.h"

namespace platform {
class Sprite;
}

namespace model {
class BattleChara;
}

namespace layer {

/// \brief The battle laid over the adventure board. This is the board's seam only: until the
/// battle itself is built, `create()` gives no layer and the board lets the party move on.
class BattleLayer : public platform::Layer {
public:
    static constexpr const char* kBattleFinish = "BattleLayer::battleFinish";
    static constexpr const char* kBattleRedire = "BattleLayer::battleRedire";

    /// A new battle layer, or null while battles are not available.
    static BattleLayer* create();
    const char* getKindName() const override { return "BattleLayer"; }

    /// The enemy party to fight and the board's party (player first, at most four).
    virtual void setup(int enemyPartyId, const std::vector<model::BattleChara*>& party);
    /// The area picture shown behind the fighters.
    virtual void setBgSprite(platform::Sprite* sprite);
    virtual void setVisibleEnemyNames(bool visible);
    /// For the battle's analytics.
    virtual void setDungeonAndArea(int dungeonId, int areaId);

protected:
    BattleLayer() = default;
};

}  // namespace layer
