#include "Model/BattleLayoutExpectations.h"

#include "platform/layout/LayoutExpectations.h"

namespace model {

void registerBattleLayoutExpectations(platform::layout::LayoutExpectations& table) {
    using platform::layout::HandlerKind;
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
    for (const char* sequence :
         {"atkUp", "matkUp", "defUp", "mdefUp", "atkDown", "matkDown", "defDown", "mdefDown"})
        icon.sequence(sequence);
}

}  // namespace model
