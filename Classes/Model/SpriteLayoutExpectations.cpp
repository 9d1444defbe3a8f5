/*
 * Declares which member names, node kinds and handler each layout document is expected to supply,
 * with three map documents sharing one class and the emotion balloon using another.
 */
#include "Model/SpriteLayoutExpectations.h"

#include <string>

#include "platform/layout/LayoutExpectations.h"

namespace model {

void registerSpriteLayoutExpectations(platform::layout::LayoutExpectations& table) {
    using platform::layout::HandlerKind;
    for (const char* name : {"MapObject", "CityObject", "CityShopObject"}) {
        platform::layout::LayoutExpectation& object =
            table.add(std::string("kivo/alchemy/parts/") + name, "model::SpriteTouchObject");
        // These names match the strings that SpriteTouchObject compares in onAssignMember and
        // onResolveControlHandler, so a rename has to be made in both places.
        object.member("iconInfo", "Sprite").member("iconNew", "Sprite").member("button", "Button");
        object.member("text", "Label").member("textButton", "Button");
        object.handler("onTap", HandlerKind::Control);
    }
    platform::layout::LayoutExpectation& emotion = table.add("kivo/alchemy/parts/Emotion", "myui::EmotionIcon");
    for (const char* icon : {"icon1", "icon2", "icon3", "icon4"}) emotion.member(icon, "Sprite");
    emotion.sequence("loop");
}

}  // namespace model
