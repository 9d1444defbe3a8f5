/*
 * Builds a character's face sprite from its sprite_name, making a new sprite on each call.
 */
#include "Model/_Chara.h"

#include "platform/scene/Sprite.h"

namespace model {

platform::Sprite* _Chara::getSprite() const {
    return platform::Sprite::create(std::string("alchemy/") + "face/" + sprite_name + ".png",
                                    platform::Rect(0, 0, 48, 48));
}

}  // namespace model
