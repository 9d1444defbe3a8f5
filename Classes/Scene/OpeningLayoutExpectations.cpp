/*
 * Records which class binds each of the two opening documents, and which members and handlers that
 * class expects to find.
 */
#include "Scene/OpeningLayoutExpectations.h"

#include "platform/layout/LayoutExpectations.h"

namespace scene {

using platform::layout::HandlerKind;

// The names must match the strings OpeningScene compares when it binds; rename them in both
// places.
void registerOpeningLayoutExpectations(platform::layout::LayoutExpectations& table) {
    table.add("kivo/alchemy/scene/Opening", "scene::OpeningScene")
        .member("bgSprite", "Sprite")
        .member("idText", "Label")
        .handler("onTouchGameStart");
    table.add("kivo/alchemy/parts/OpeningStory", "myui::OpeningText")
        .member("text", "Label")
        .member("bgSprite", "NineSliceSprite")
        .member("button", "Button")
        .handler("onTap", HandlerKind::Control)
        .handler("onFinish", HandlerKind::CallFunc)
        .sequence("Finish");
}

}  // namespace scene
