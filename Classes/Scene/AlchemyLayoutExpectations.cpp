/*
 * Records what three alchemy layout documents must supply to the classes that bind them: member
 * names with their node types, handler names with their kinds, and one sequence. Each table.add
 * call opens the entry for one document path and class, and the calls after it fill that entry in.
 * Everything is matched by plain strings, so a rename in a document or a binding class has to be
 * repeated here.
 */
#include "Scene/AlchemyLayoutExpectations.h"

#include "platform/layout/LayoutExpectations.h"

namespace scene {

using platform::layout::HandlerKind;
using platform::layout::LayoutExpectation;

void registerAlchemyLayoutExpectations(platform::layout::LayoutExpectations& table) {
    LayoutExpectation& screen = table.add("kivo/alchemy/scene/Alchemy", "scene::AlchemyScene");
    for (const char* button : {"allButton", "recipeButton", "equipmentButton"}) screen.member(button, "Button");
    // AlchemyScene::onResolveMenuItemHandler answers to these three names, and its
    // onResolveControlHandler wraps the same callbacks for controls.
    for (const char* handler : {"onAlchemy", "onRecipe", "onCharaEquip"}) screen.handler(handler, HandlerKind::Control);

    LayoutExpectation& window = table.add("kivo/alchemy/parts/Alchemy", "myui::AlchemyWindow");
    window.member("itemName", "Label").member("messageText", "Label").member("material", "Node");
    for (const char* button : {"makeNum", "useItem", "okButton", "lowButton", "highButton", "itemDetailButton"})
        window.member(button, "Button");
    for (const char* handler : {"onAlchemyStart", "onSelectMakeNum", "onSelectUseItem", "onCancel", "onSelectLowAll",
                                "onSelectHighAll", "onItemDetail"})
        window.handler(handler, HandlerKind::Control);

    LayoutExpectation& effect = table.add("kivo/alchemy/parts/AlchemyEffect", "myui::AlchemyEffect");
    for (const char* root : {"root1", "root2", "root3", "root4", "root5", "resultItemIcon"}) effect.member(root, "Node");
    for (const char* label : {"name", "num", "quality"}) effect.member(label, "Label");
    effect.member("newIcon", "Sprite");
    effect.handler("onSkipEffect", HandlerKind::Control).handler("onFinishEffect", HandlerKind::CallFunc);
    effect.sequence("Finish");
}

}  // namespace scene
