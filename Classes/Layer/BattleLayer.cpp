#include "Layer/BattleLayer.h"

namespace layer {

BattleLayer* BattleLayer::create() { return nullptr; }

void BattleLayer::setup(int, const std::vector<model::BattleChara*>&) {}

void BattleLayer::setBgSprite(platform::Sprite*) {}

void BattleLayer::setVisibleEnemyNames(bool) {}

void BattleLayer::setDungeonAndArea(int, int) {}

}  // namespace layer
