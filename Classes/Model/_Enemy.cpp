/*
 * Builds an enemy's picture path from its sprite name and creates a new sprite on each call.
 */
#include "Model/_Enemy.h"

#include "platform/scene/Sprite.h"

namespace model {

std::string _Enemy::getSpritePath(const std::string& spriteName) {
    return std::string("alchemy/") + "enemy/" + spriteName + ".png";
}

platform::Sprite* _Enemy::getSprite() const {
    return platform::Sprite::create(getSpritePath(sprite_name));
}

}  // namespace model
