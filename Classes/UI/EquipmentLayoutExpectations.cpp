/*
 * Lists which members and handlers four layout documents are expected to bind, and the kind of
 * each. table.add() opens an entry for a document path and an owner name, and the chained member()
 * and handler() calls fill it in. The names are plain strings, so renaming a bound member or
 * handler means changing it here as well.
 */
#include "UI/EquipmentLayoutExpectations.h"

#include "UI/BattleCharaDetail.h"
#include "UI/EquipmentItemDetail.h"
#include "UI/EquipmentItemSelectWindow.h"
#include "platform/layout/LayoutExpectations.h"

namespace myui {

void registerEquipmentLayoutExpectations(platform::layout::LayoutExpectations& table) {
    using platform::layout::HandlerKind;
    // The reference is last used before the next add(), so later entries cannot disturb the
    // filling of this one.
    platform::layout::LayoutExpectation& view = table.add(BattleCharaDetail::kLayout, "myui::BattleCharaDetail");
    view.member("spriteBase", "Node").member("infoNode", "Node").member("infoText", "Label");
    view.member("expBar", "Sprite");
    // "hp" yields the two labels hpText and hpEqText.
    for (const char* stat : {"hp", "mp", "atk", "def", "matk", "mdef", "agi", "luck"}) {
        view.member(std::string(stat) + "Text", "Label").member(std::string(stat) + "EqText", "Label");
    }
    view.member("lvText", "Label").member("expText", "Label");
    // "weapon" yields weaponButton and weaponQuality.
    for (const char* slot : {"weapon", "shield", "head", "armor", "arm", "shoes", "ornament", "item"}) {
        view.member(std::string(slot) + "Button", "Button").member(std::string(slot) + "Quality", "Label");
    }
    view.member("skillButton", "Button").member("okButton", "Button");
    for (const char* handler :
         {"onWeapon", "onShield", "onHead", "onArmor", "onArm", "onShoes", "onOrnament", "onItem", "onSkill", "onOk"})
        view.handler(handler, HandlerKind::Control);

    // Registered under the window's default path; a document set through setWindowFileName() is
    // not covered by this entry.
    table.add(EquipmentItemSelectWindow::kWindowFileName, "myui::EquipmentItemSelectWindow")
        .member("cancelButton", "Button")
        .member("itemPanel", "ScrollView")
        .member("scrollBar", "ScrollBar")
        .member("itemName", "Label")
        .handler("onCancel", HandlerKind::Control);

    // The path comes from the equipment view, but the owner that binds these names is the panel
    // class.
    table.add(BattleCharaDetail::kSkillPanelPath, "myui::ItemSelectPanel")
        .member("button", "ControlButtonCustom")
        .member("selectIcon", "Sprite")
        .member("icon", "Sprite")
        .member("quality", "Label")
        .member("name", "Label")
        .member("anyText", "Label")
        .member("num", "Label")
        .handler("onTap", HandlerKind::Control);

    platform::layout::LayoutExpectation& card = table.add(EquipmentItemDetail::kLayout, "myui::EquipmentItemDetail");
    card.member("icon", "Sprite");
    for (const char* name : {"name", "quality", "attributeText", "attackTypeText"}) card.member(name, "Label");
    // The second label of a stat ends in ExtText here, not EqText as in the equipment view: "hp"
    // yields hpText and hpExtText.
    for (const char* stat : {"hp", "mp", "atk", "def", "matk", "mdef", "agi", "luck"}) {
        card.member(std::string(stat) + "Text", "Label").member(std::string(stat) + "ExtText", "Label");
    }
    for (const char* name : {"charaRoot", "attributteIconRoot", "attackInfo"}) card.member(name, "Node");
    card.handler("onClose", HandlerKind::Control);
}

}  // namespace myui
