/*
 * Fills the expectations table for the adventure board: one entry per layout document, keyed by
 * its path and the class that owns it. An entry gathers the members, handlers and sequences the
 * document must hold, chained onto what `add` returns.
 */
#include "Scene/BoardLayoutExpectations.h"

#include "Scene/AdventureMapScene.h"
#include "UI/Dice.h"
#include "UI/Step.h"
#include "platform/layout/LayoutExpectations.h"

namespace scene {

using platform::layout::HandlerKind;

void registerBoardLayoutExpectations(platform::layout::LayoutExpectations& table) {
    const char* board = "scene::AdventureMapScene";
    table.add(AdventureMapScene::kLayoutPath, board)
        .member("map", "Button")
        .member("drawDiceButton", "Button")
        .member("objectLayer")
        .handler("onMapTouch", HandlerKind::Control)
        .handler("onDrawDice", HandlerKind::Control);
    table.add(AdventureMapScene::kTitlePath, board).member("title", "Label");
    table.add(AdventureMapScene::kItemGetPath, board).handler("onItemGetFinish", HandlerKind::CallFunc);
    table.add(AdventureMapScene::kTresureOpenPath, board).handler("onItemGetFinish", HandlerKind::CallFunc);
    table.add(AdventureMapScene::kGoalPath, board).handler("onClearFinish", HandlerKind::CallFunc);
    // Unlike the other effects above, this one is entered at a named sequence, and it can be cut
    // short through a control handler.
    table.add(AdventureMapScene::kBattleStartPath, board)
        .sequence(AdventureMapScene::kBlackOut)
        .handler("onBattleStartEffectBlackOutStart", HandlerKind::CallFunc)
        .handler("onBattleStartEffectBlackOutFinish", HandlerKind::CallFunc)
        .handler("onBattleStartEffectFinish", HandlerKind::CallFunc)
        .handler("onSkipEffect", HandlerKind::Control);
    auto& dice = table.add(myui::Dice::kLayoutPath, "myui::Dice")
                     .member("dice")
                     .sequence(myui::Dice::kThrowSequence)
                     .handler("onThrowFinish", HandlerKind::CallFunc);
    // The loop names the sequences "dice_1" to "dice_6", with "dice" as second argument. `dice` is
    // a reference, so they land in the entry just added and not in a copy.
    for (int face = 1; face <= 6; ++face) dice.sequence("dice_" + std::to_string(face), "dice");
    table.add(myui::Step::kLayoutPath, "myui::Step")
        .member("start")
        .member("goal")
        .member("normal")
        .member("rare")
        .member("enemy");
}

}  // namespace scene
