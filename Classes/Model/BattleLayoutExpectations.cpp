/*
 * Records what the owner class of each battle layout document relies on finding there: named nodes
 * with their types, handlers with their kinds, and sequences. The two functions cover separate
 * documents and do not depend on each other. An entry starts with a document path and an owner
 * class name and is extended by chained calls. Names are plain strings, so the compiler notices no
 * mismatch after a rename in a layout or class.
 */
#include "Model/BattleLayoutExpectations.h"

#include <string>

#include "platform/layout/LayoutExpectations.h"

namespace model {

void registerBattleLayoutExpectations(platform::layout::LayoutExpectations& table) {
    using platform::layout::HandlerKind;
    // The reference is last used before the next add, so nothing here relies on earlier entries
    // staying in place as the table grows.
    platform::layout::LayoutExpectation& chara =
        table.add("kivo/alchemy/battle/BattleChara", "model::BattleChara");
    chara.member("spriteBase", "Node").member("damage", "Label").member("healParticle", "ParticleSystem");
    chara.member("hp", "Node")
        .member("hpBar", "Sprite")
        .member("hpText", "Label")
        .member("nameText", "Label");
    chara.member("lvText", "Label").member("nameBase", "Node").member("finishParticle1", "ParticleSystem");
    chara.member("finishParticle2", "ParticleSystem")
        .member("commandNode", "Node")
        .member("commandText", "Label");
    chara.member("nameNode", "Node");
    // The kind has to match how the owner resolves the name: BattleChara has
    // onResolveControlHandler for the first and onResolveCallFunc for the second.
    chara.handler("onSelectCommand", HandlerKind::Control)
        .handler("onBattleEffectDone", HandlerKind::CallFunc);
    for (const char* sequence : {"showName", "damage", "damageFinish", "heal", "default"})
        chara.sequence(sequence);

    platform::layout::LayoutExpectation& icon =
        table.add("kivo/alchemy/battle/BattleStatusIcon", "myui::BattleStatusIcon");
    for (const char* member : {"iconAtkUp", "iconMAtkUp", "iconDefUp", "iconMDefUp", "iconAtkDown",
                               "iconMAtkDown", "iconDefDown", "iconMDefDown"}) {
        icon.member(member, "Sprite");
    }
    // Sequence names start with the stat in lower case where the members above capitalise it:
    // iconMAtkUp goes with matkUp. Both lists hold four stats in two directions, so another stat
    // means two more entries in each.
    for (const char* sequence :
         {"atkUp", "matkUp", "defUp", "mdefUp", "atkDown", "matkDown", "defDown", "mdefDown"})
        icon.sequence(sequence);
}


void registerBattleScreenLayoutExpectations(platform::layout::LayoutExpectations& table) {
    using platform::layout::HandlerKind;
    const char* owner = "layer::BattleLayer";
    platform::layout::LayoutExpectation& base = table.add("kivo/alchemy/battle/BattleBase", owner);
    for (const char* button : {"battleButton", "itemButton", "escapeButton", "skillButton"}) base.member(button, "Button");
    base.member("battleParticle1", "ParticleSystem").member("battleParticle2", "ParticleSystem");
    for (const char* place : {"enemy1", "enemy2", "enemy3", "party1", "party2", "party3", "party4", "partyInfo",
                              "battleLayer"})
        base.member(place, "Node");
    // Builds twelve names, nameText1 to nameText4 and likewise for hpText and mpText, numbered
    // from 1 like party1 to party4.
    for (const char* prefix : {"nameText", "hpText", "mpText"})
        for (int i = 1; i <= 4; ++i) base.member(prefix + std::to_string(i), "Label");
    base.member("bgSprite", "Sprite");
    base.handler("onBattle", HandlerKind::Control).handler("onEscape", HandlerKind::Control);

    table.add("kivo/alchemy/battle/BattleCommand", owner)
        .member("commandItemButton", "Button")
        .member("commandSkillButton", "Button")
        .handler("onCommandAttack", HandlerKind::Control)
        .handler("onCommandSkill", HandlerKind::Control)
        .handler("onCommandItem", HandlerKind::Control);
    table.add("kivo/alchemy/battle/BattleInfo", owner).handler("onBattleInfoFinish", HandlerKind::CallFunc);
    table.add("kivo/alchemy/battle/BattleResult", owner)
        .member("winNode", "Node")
        .member("loseNode", "Node")
        .member("resultOkButton", "Button")
        .handler("onResultOk", HandlerKind::Control);
    table.add("kivo/alchemy/battle/BattleEndEffect", owner)
        .handler("onBattleStartEffectBlackOutFinish", HandlerKind::CallFunc)
        .handler("onBattleEndEffectFinish", HandlerKind::CallFunc);
    // The four effect documents share one handler name, so the owner needs a single function for
    // them. The std::string is required because two character pointers cannot be joined with a
    // plus.
    for (const char* effect : {"fire", "heal", "wind", "quake"})
        table.add(std::string("kivo/alchemy/battle/effect/") + effect, owner)
            .handler("onUseEffectFinish", HandlerKind::CallFunc);

    platform::layout::LayoutExpectation& info =
        table.add("kivo/alchemy/battle/BattleCharaInfo", "myui::BattleCharaInfo");
    info.member("spriteBase", "Node");
    for (const char* label : {"lvText", "expText", "hpText", "mpText", "atkText", "defText", "matkText", "mdefText",
                              "agiText", "luckText", "addExpText", "infoText"})
        info.member(label, "Label");
    info.member("expBar", "Sprite").member("addExpNode", "Node").member("levelupNode", "Node");
    info.member("levelupParticle", "ParticleSystem").member("infoNode", "Node");
    info.sequence("levelup");
}

}  // namespace model
