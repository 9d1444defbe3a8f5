#include "UI/BattleCharaInfo.h"

#include "Model/BattleChara.h"
#include "Model/SpriteChara.h"
#include "Model/_Level.h"
#include "Model/_SystemText.h"
#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "platform/layout/LayoutReader.h"

namespace myui {

BattleCharaInfo* BattleCharaInfo::create() {
    auto* panel = new BattleCharaInfo();
    panel->autorelease();
    panel->init();
    return panel;
}

bool BattleCharaInfo::init() {
    platform::Node* root = platform::layout::LayoutReader::load(getKIVOName(), this, createCustomClassLibrary());
    if (!root) return false;
    root_ = root;
    attachLayout(root);
    makeExpBar();
    return true;
}

void BattleCharaInfo::makeExpBar() {
    if (!expBar_ || !expBar_->getParent()) return;
    platform::ProgressTimer* bar = platform::ProgressTimer::create(expBar_.get());
    bar->setType(platform::ProgressTimerType::Bar);
    bar->setMidpoint(platform::Point(0, 0));
    bar->setBarChangeRate(platform::Point(1, 0));
    bar->setPercentage(50);
    bar->setScaleX(expBar_->getScaleX());
    bar->setScaleY(expBar_->getScaleY());
    bar->setPosition(expBar_->getPosition());
    bar->setAnchorPoint(expBar_->getAnchorPoint());
    expBar_->getParent()->addChild(bar, expBar_->getZOrder());
    expBar_->setVisible(false);
    if (expText_) expText_->setZOrder(bar->getZOrder() + 1);
    expProgress_ = bar;
}

void BattleCharaInfo::setChara(model::BattleChara* chara) {
    chara_ = chara;
    if (!chara) return;
    if (spriteBase_ && chara->isParty()) {
        model::SpriteChara* sprite = model::SpriteChara::create();
        if (sprite->init(chara->getCharaId())) {
            sprite->setPosition(0, 0);
            sprite->startAnimation(0);
            sprite->setEnabled(false);
            spriteBase_->removeAllChildren();
            spriteBase_->addChild(sprite);
        }
    }
    levelUp(chara->getLevel());
    if (model::_Level::ptr level = model::_Level::findCurrentLevel(chara->getExp()); level && level->exp > 0) {
        const float done = static_cast<float>(chara->getExp() - level->total_exp) / static_cast<float>(level->exp);
        changeExpBar(static_cast<float>(static_cast<int>(done * 100.0)));
    }
    updateStatusLabels();
}

void BattleCharaInfo::updateStatusLabels() {
    if (!chara_) return;
    auto show = [](const platform::RefPtr<platform::Label>& label, int value) {
        if (label) label->setString(std::to_string(value));
    };
    show(hpText_, chara_->getMaxHp());
    show(mpText_, chara_->getMaxMp());
    show(atkText_, chara_->getBaseStat(model::BattleChara::kAtk));
    show(defText_, chara_->getBaseStat(model::BattleChara::kDef));
    show(matkText_, chara_->getBaseStat(model::BattleChara::kMAtk));
    show(mdefText_, chara_->getBaseStat(model::BattleChara::kMDef));
    show(agiText_, static_cast<int>(chara_->getAgi()));
    show(luckText_, static_cast<int>(chara_->getLuck()));
}

void BattleCharaInfo::levelUp(int level) {
    if (lvText_) lvText_->setString(model::_SystemText::get("common.header.level.title", level));
}

void BattleCharaInfo::changeExpBar(float percent) {
    if (expProgress_) expProgress_->setPercentage(percent);
    if (expText_) expText_->setString(model::_SystemText::get("common.header.exp.num", static_cast<int>(percent)));
}

void BattleCharaInfo::setInfoMessage(const std::string& text) {
    if (infoNode_ && !infoNode_->isVisible()) infoNode_->setVisible(true);
    if (infoText_) infoText_->setString(text);
}

bool BattleCharaInfo::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "spriteBase") return MYUI_BIND_MEMBER(spriteBase_, node), true;
    if (name == "lvText") return MYUI_BIND_MEMBER(lvText_, node), true;
    if (name == "expText") return MYUI_BIND_MEMBER(expText_, node), true;
    if (name == "hpText") return MYUI_BIND_MEMBER(hpText_, node), true;
    if (name == "mpText") return MYUI_BIND_MEMBER(mpText_, node), true;
    if (name == "atkText") return MYUI_BIND_MEMBER(atkText_, node), true;
    if (name == "defText") return MYUI_BIND_MEMBER(defText_, node), true;
    if (name == "matkText") return MYUI_BIND_MEMBER(matkText_, node), true;
    if (name == "mdefText") return MYUI_BIND_MEMBER(mdefText_, node), true;
    if (name == "agiText") return MYUI_BIND_MEMBER(agiText_, node), true;
    if (name == "luckText") return MYUI_BIND_MEMBER(luckText_, node), true;
    if (name == "expBar") return MYUI_BIND_MEMBER(expBar_, node), true;
    if (name == "addExpText") return MYUI_BIND_MEMBER(addExpText_, node), true;
    if (name == "addExpNode") return MYUI_BIND_MEMBER(addExpNode_, node), true;
    if (name == "levelupNode") return MYUI_BIND_MEMBER(levelupNode_, node), true;
    if (name == "levelupParticle") return MYUI_BIND_MEMBER(levelupParticle_, node), true;
    if (name == "infoNode") {
        platform::RefPtr<platform::Node> slot;
        MYUI_BIND_MEMBER(slot, node);
        setInfoNode(slot.get());
        return true;
    }
    if (name == "infoText") {
        platform::RefPtr<platform::Label> slot;
        MYUI_BIND_MEMBER(slot, node);
        setInfoText(slot.get());
        return true;
    }
    return false;
}

platform::layout::MenuHandler BattleCharaInfo::onResolveMenuItemHandler(platform::Ref*, const std::string&) {
    return {};
}

platform::layout::ControlHandler BattleCharaInfo::onResolveControlHandler(platform::Ref* target,
                                                                          const std::string& name,
                                                                          std::uint32_t) {
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

}  // namespace myui
