#pragma once

#include <array>
#include <string>

#include "Event/IEventListener.h"
#include "UI/BattleCharaInfo.h"
#include "platform/scene/ControlButton.h"

namespace myui {

class EquipmentItemSelectWindow;
class AreaTouchGuard;
class SameItemSelectWindow;
class AnyItemSelectWindow;

/// \brief A party member's equipment view: one button per slot with what is worn, the bonus the
/// equipment gives, the skill list, and the windows that change a slot.
///
/// The stat labels show the character without its equipment; the bonus labels show what the worn
/// pieces add. Each confirmed change is committed at once. Posts "BattleCharaDetail::onClose" with
/// the view when OK closes it.
class BattleCharaDetail : public BattleCharaInfo, public event::IEventListener {
public:
    static constexpr const char* kLayout = "kivo/alchemy/battle/BattleCharaDetail";
    static constexpr const char* kCloseEvent = "BattleCharaDetail::onClose";
    static constexpr const char* kSkillPanelPath = "kivo/alchemy/parts/MultiItemSelectPanelSkill";
    static constexpr int kQualityWindowTag = 10000;
    static constexpr int kSlotCount = 8;
    /// The view's frame (its layout's), which keeps the screen behind it out of reach.
    static constexpr float kFrameCentreY = 24;
    static constexpr float kFrameSize = 316;

    static BattleCharaDetail* create();
    ~BattleCharaDetail() override;
    const char* getKindName() const override { return "BattleCharaDetail"; }

    virtual platform::ControlButton* getSlotButton(int slot) const;
    virtual void setSlotButton(int slot, platform::ControlButton* button);
    virtual platform::ControlButton* getSkillButton() const { return skillButton_.get(); }
    virtual void setSkillButton(platform::ControlButton* button) { skillButton_ = button; }
    virtual platform::ControlButton* getOkButton() const { return okButton_.get(); }
    virtual void setOkButton(platform::ControlButton* button) { okButton_ = button; }
    virtual platform::Label* getSlotQuality(int slot) const;
    virtual void setSlotQuality(int slot, platform::Label* label);
    /// Bonus labels in the order hp, mp, atk, def, matk, mdef, agi, luck.
    virtual platform::Label* getBonusText(int index) const;
    virtual void setBonusText(int index, platform::Label* label);
    virtual void onClose();
    virtual model::BattleChara* getChara() const { return getBattleChara(); }
    void onEvent(event::Event* event) override;

    platform::Node* getInfoNode() const override { return infoNode_.get(); }
    void setInfoNode(platform::Node* node) override { infoNode_ = node; }
    platform::Label* getInfoText() const override { return infoText_.get(); }
    void setInfoText(platform::Label* label) override { infoText_ = label; }
    using BattleCharaInfo::setInfoText;
    std::string getKIVOName() const override { return kLayout; }
    void setChara(model::BattleChara* chara) override;

    /// Opens the list of items the character may wear in `slot`.
    void showEquipmentWindow(const std::string& slot);
    /// Opens the quality window of `itemId` for the slot being changed.
    void showSelectItemPanel(int itemId);
    /// Puts piece `pieceId` into `slot` (0 empties it); false when nothing changed.
    bool changeEquipment(const std::string& slot, std::int64_t pieceId);
    /// Fills the bonus labels from the character's worn equipment.
    void updateEquipmentParam();
    void onSkill();
    void onOk();

    bool isLocked() const { return locked_; }
    const std::string& getChangingSlot() const { return changingSlot_; }
    EquipmentItemSelectWindow* getItemListWindow() const { return itemList_.get(); }
    SameItemSelectWindow* getQualityWindow() const { return qualityWindow_.get(); }
    AnyItemSelectWindow* getSkillWindow() const { return skillWindow_.get(); }
    platform::Node* getItemDetail() const { return detail_.get(); }

    void onEnter() override;
    void onExit() override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::Ref* ccObject() override { return this; }

protected:
    BattleCharaDetail() = default;
    bool initDetail();

private:
    static int slotIndex(const std::string& slot);
    void onSlot(int index);
    /// The slot button shows `text`, with the quality label when `quality` is not 0.
    void setLabelText(int index, const std::string& text, int quality);
    void showSlot(int index);
    void setDisableButtons();
    void applyTutorialLocks();
    void onItemListClosed(EquipmentItemSelectWindow* window);
    void onQualityWindowClosed(SameItemSelectWindow* window);
    void onLongPress(platform::Ref* object);
    int charaId() const;

    platform::RefPtr<AreaTouchGuard> guard_;
    std::array<platform::RefPtr<platform::ControlButton>, kSlotCount> slotButtons_;
    std::array<platform::RefPtr<platform::Label>, kSlotCount> slotQualities_;
    std::array<platform::RefPtr<platform::Label>, kSlotCount> bonusTexts_;
    platform::RefPtr<platform::ControlButton> skillButton_;
    platform::RefPtr<platform::ControlButton> okButton_;
    platform::RefPtr<platform::Node> infoNode_;
    platform::RefPtr<platform::Label> infoText_;
    std::string changingSlot_;
    bool qualityWindowOpen_ = false;
    bool locked_ = false;
    bool listening_ = false;
    platform::RefPtr<EquipmentItemSelectWindow> itemList_;
    platform::RefPtr<SameItemSelectWindow> qualityWindow_;
    platform::RefPtr<AnyItemSelectWindow> skillWindow_;
    platform::RefPtr<platform::Node> detail_;
};

}  // namespace myui
