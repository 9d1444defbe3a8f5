/*
 * Shows a card with one equipment item's stats at a given quality, its attributes and the
 * characters who can wear it. create() loads the layout into a modal guard, and the loader binds
 * the widgets by name; setup() then fills whichever of them are bound. onClose() posts the close
 * event and takes the card off its parent. Call setup() once per card, since it adds icons and
 * wearers without removing earlier ones.
 */
#include "UI/EquipmentItemDetail.h"

#include <cstdio>

#include "Model/SpriteChara.h"
#include "Model/_Companion.h"
#include "Model/_Equipment.h"
#include "Model/_Item.h"
#include "Model/_SystemText.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserItemCollection.h"
#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "UI/ModalLayer.h"
#include "UI/WidgetEvents.h"
#include "platform/layout/LayoutReader.h"

namespace myui {

namespace {

// The order hp, mp, atk, def, matk, mdef, agi, luck is shared with kExtNames and with both value
// arrays in setup(); a change in one needs the same change in the others, or numbers land under
// the wrong label.
constexpr const char* kStatNames[EquipmentItemDetail::kStatCount] = {"hpText",   "mpText",   "atkText", "defText",
                                                                     "matkText", "mdefText", "agiText", "luckText"};
constexpr const char* kExtNames[EquipmentItemDetail::kStatCount] = {
    "hpExtText", "mpExtText", "atkExtText", "defExtText", "matkExtText", "mdefExtText", "agiExtText", "luckExtText"};
// Indexed in step with the attributes array in setup(): fire, water, wood, wind, light, dark.
constexpr const char* kAttributeIcons[6] = {"icon/icon_fire.png",  "icon/icon_water.png", "icon/icon_wood.png",
                                            "icon/icon_wind.png",  "icon/icon_light.png", "icon/icon_dark.png"};
constexpr int kMaxAttributeIcons = 3;

std::string format(const char* pattern, double value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

EquipmentItemDetail* EquipmentItemDetail::create() {
    auto* detail = new EquipmentItemDetail();
    detail->autorelease();
    detail->init();
    return detail;
}

bool EquipmentItemDetail::init() {
    // Claims the touches around the card, so the window under it waits until it is closed.
    guard_ = ModalLayer::create();
    addChild(guard_.get());
    platform::Node* root = platform::layout::LayoutReader::load(kLayout, this, createCustomClassLibrary());
    if (!root) return false;
    guard_->addChild(root);
    return true;
}

void EquipmentItemDetail::setup(int itemId, int quality) {
    model::_Equipment::ptr record = model::_Equipment::get(itemId);
    model::_Item::ptr item = model::_Item::findOne(itemId);
    // Both records are needed; if either is missing, the card keeps the layout's own contents.
    if (!record || !item) return;
    if (name_) name_->setString(item->name);
    if (icon_) {
        if (platform::Sprite* sprite = item->getItemSprite())
            if (sprite->displayFrame()) icon_->setDisplayFrame(sprite->displayFrame());
        if (model::_UserItemCollection::isNew(itemId)) {
            icon_->setColor(platform::Color3B(166, 166, 166));
            // Both factors are one minus source alpha, so a fully opaque pixel multiplies source
            // and destination by 0 and comes out black whatever the tint. An item reported as new
            // therefore appears as a dark silhouette.
            icon_->setBlendFunc({platform::BlendFactor::OneMinusSrcAlpha, platform::BlendFactor::OneMinusSrcAlpha});
        }
    }
    if (quality_) quality_->setString(model::_SystemText::get("common.quality.text", quality));
    if (record->isWeapon()) {
        const char* kind = model::_SystemText::get(record->isNormalAttack() ? "equipment.attack.physical"
                                                                            : "equipment.attack.magic");
        // Copied before the next text lookup, so the argument does not depend on what the returned
        // pointer refers to while that lookup runs.
        const std::string kindText = kind;
        if (attackTypeText_) attackTypeText_->setString(model::_SystemText::get("equipment.attack.type", kindText.c_str()));
    } else if (attackInfo_) {
        attackInfo_->setVisible(false);
    }
    const double values[kStatCount] = {record->hp,   record->mp,   record->atk, record->def,
                                       record->matk, record->mdef, record->agi, record->luck};
    const int scaled[kStatCount] = {record->getHp(quality),   record->getMp(quality),   record->getAtk(quality),
                                    record->getDef(quality),  record->getMatk(quality), record->getMdef(quality),
                                    record->getAgi(quality),  record->getLuck(quality)};
    for (int i = 0; i < kStatCount; ++i) {
        if (stats_[i]) stats_[i]->setString(format("%.0f", values[i]));
        // Shows the gain from quality, not the total: base 40 and scaled 46 give "40" and "+6".
        // The plus flag prints a sign for zero too, as "+0".
        if (exts_[i]) exts_[i]->setString(format("%+.0f", static_cast<double>(scaled[i]) - values[i]));
    }
    // The comparison below is strict: a weapon's 0.5 gets no icon but 0.6 does, while other
    // equipment must exceed 1.0.
    const double threshold = record->isWeapon() ? 0.5 : 1.0;
    const double attributes[6] = {record->fire, record->water, record->wood, record->wind, record->light, record->dark};
    int icons = 0;
    // Goes in table order, not by strength, and stops after three icons. With only water and dark
    // above the threshold, water sits at x = 0 and dark at x = 20.
    for (int k = 0; k < 6 && icons < kMaxAttributeIcons; ++k) {
        if (attributes[k] <= threshold) continue;
        // The text stays visible only when no attribute passes the threshold; it is hidden even if
        // there is no root to hold icons.
        if (attributeText_) attributeText_->setVisible(false);
        if (!attributeIconRoot_) break;
        platform::Sprite* icon = platform::Sprite::create(std::string("kivoResources/alchemy/") + kAttributeIcons[k]);
        // A failed sprite leaves the counter alone, so the next icon takes its place without a
        // gap.
        if (!icon) continue;
        icon->setPosition(static_cast<float>(icons) * 20, 0);
        icon->setScale(0.25f);
        attributeIconRoot_->addChild(icon);
        ++icons;
    }
    int shown = 0;
    // Character 1 is tested on its own, ahead of the user's companions, and so comes first in the
    // line when it can wear the item.
    if (record->canEquipment(1)) addWearer(1, shown);
    for (const model::_UserCompanion::ptr& row : model::_UserCompanion::getAll()) {
        model::_Companion::ptr companion = row->getCompanion();
        if (companion && record->canEquipment(companion->chara_id)) addWearer(companion->chara_id, shown);
    }
}

// Appends one character to the line of wearers. `shown` counts those actually placed, giving x =
// 0, 32, 64 and so on; a sprite that fails to initialise is not added and uses up no place.
void EquipmentItemDetail::addWearer(int charaId, int& shown) {
    if (!charaRoot_) return;
    model::SpriteChara* sprite = model::SpriteChara::create();
    if (!sprite->init(charaId)) return;
    sprite->setPosition(static_cast<float>(shown) * 32, 0);
    sprite->startAnimation(0);
    sprite->setEnabled(false);
    charaRoot_->addChild(sprite);
    ++shown;
}

void EquipmentItemDetail::raiseControls() {
    // Gives the guard's children a number one below its own: a guard at -200 puts them at -201.
    // The guard's priority is read at the moment of the call, so a later change to it needs
    // another call.
    if (guard_) guard_->setPriorityForChildren(guard_.get(), guard_->getTouchPriority() - 1);
}

void EquipmentItemDetail::onClose() {
    // Removal from the parent, or a listener to the event, may drop the last other reference; this
    // one keeps the card alive until the method returns. The event is posted before the removal,
    // while the card is still attached.
    platform::RefPtr<EquipmentItemDetail> keep(this);
    playSelectSound();
    postWidgetEvent(kCloseEvent, this);
    removeFromParent();
}

bool EquipmentItemDetail::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    for (int i = 0; i < kStatCount; ++i) {
        if (name == kStatNames[i]) return MYUI_BIND_MEMBER(stats_[i], node), true;
        if (name == kExtNames[i]) return MYUI_BIND_MEMBER(exts_[i], node), true;
    }
    if (name == "icon") return MYUI_BIND_MEMBER(icon_, node), true;
    if (name == "name") return MYUI_BIND_MEMBER(name_, node), true;
    if (name == "quality") return MYUI_BIND_MEMBER(quality_, node), true;
    if (name == "attributeText") return MYUI_BIND_MEMBER(attributeText_, node), true;
    if (name == "attackTypeText") return MYUI_BIND_MEMBER(attackTypeText_, node), true;
    if (name == "charaRoot") return MYUI_BIND_MEMBER(charaRoot_, node), true;
    // This spelling is the key compared with the layout's name, so it can change only together
    // with the document; otherwise the icon root stays unbound and no attribute icons appear.
    if (name == "attributteIconRoot") return MYUI_BIND_MEMBER(attributeIconRoot_, node), true;
    if (name == "attackInfo") return MYUI_BIND_MEMBER(attackInfo_, node), true;
    return false;
}

platform::layout::MenuHandler EquipmentItemDetail::onResolveMenuItemHandler(platform::Ref* target,
                                                                            const std::string& name) {
    if (target != this) return {};
    if (name == "onClose") return [this](platform::Ref*) { onClose(); };
    return {};
}

platform::layout::ControlHandler EquipmentItemDetail::onResolveControlHandler(platform::Ref* target,
                                                                              const std::string& name,
                                                                              std::uint32_t) {
    // Buttons reuse the menu handlers, so a name needs to be added only there. The event mask is
    // ignored, and an unknown name yields an empty handler, not a wrapper around one.
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

}  // namespace myui
