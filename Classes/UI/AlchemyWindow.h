#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Event/IEventListener.h"
#include "Model/_Compound.h"
#include "UI/AlchemyEffect.h"
#include "UI/ItemSelectGroup.h"
#include "UI/MultiItemSelectWindow.h"
#include "UI/SameItemSelectWindow.h"
#include "UI/TapItem.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"

namespace event {
class Event;
}

namespace myui {

/// \brief The window of one compound: the number of makes, the material pieces, an optional
/// additive, and the start of the alchemy with its result effect.
///
/// Posts "AlchemyWindow::onClose" with the window when it closes (at once when the player's level
/// is too low for the compound). A compound that cannot be made keeps every control disabled and
/// the OK button never becomes enabled.
class AlchemyWindow : public platform::Layer,
                      public platform::layout::MemberAssigner,
                      public platform::layout::MenuItemHandlerResolver,
                      public platform::layout::ControlHandlerResolver,
                      public event::IEventListener {
public:
    static constexpr const char* kCloseEvent = "AlchemyWindow::onClose";
    static constexpr const char* kLayoutPath = "kivo/alchemy/parts/Alchemy";
    static constexpr const char* kMaterialEntryPath = "kivo/alchemy/parts/TapItemAlchemyMaterial";
    static constexpr const char* kEffectPath = "kivo/alchemy/parts/AlchemyEffect";
    static constexpr const char* kScriptHookEvent = "ScriptRunner::callScriptFunc()";
    static constexpr int kZOrder = 200;
    static constexpr float kMaterialSpacing = 30;
    /// The red of a material row that holds more pieces than the number of makes needs; dark
    /// enough to read on the light rows.
    static constexpr platform::Color3B kOverChosenColor{176, 0, 0};

    /// Autoreleased; null when the compound does not exist.
    static AlchemyWindow* create(int compoundId);
    ~AlchemyWindow() override;
    const char* getKindName() const override { return "AlchemyWindow"; }

    int getCompoundId() const { return compoundId_; }
    const model::_Compound::ptr& getCompound() const { return compound_; }
    int getNum() const { return num_; }
    int getMaxNum() const { return maxNum_; }
    int getUseItemIndex() const { return useItemIndex_; }
    /// False when the compound cannot be made now: the controls stay disabled.
    bool isControlEnabled() const { return enabled_; }
    bool isClosed() const { return closed_; }

    /// The material window and entry of slot `i` (1 ... 5), null for a slot without material.
    SameItemSelectWindow* getMaterialWindow(int i) const;
    TapItem* getMaterialEntry(int i) const;
    MultiItemSelectWindow* getAdditiveWindow() const { return additiveWindow_.get(); }
    AlchemyEffect* getEffect() const { return effect_.get(); }

    platform::Label* getItemName() const { return itemName_.get(); }
    platform::ControlButton* getMakeNumButton() const { return makeNum_.get(); }
    platform::ControlButton* getUseItemButton() const { return useItem_.get(); }
    platform::ControlButton* getOkButton() const { return okButton_.get(); }
    platform::Node* getMaterialNode() const { return material_.get(); }
    platform::Label* getMessageText() const { return messageText_.get(); }
    platform::ControlButton* getLowButton() const { return lowButton_.get(); }
    platform::ControlButton* getHighButton() const { return highButton_.get(); }
    platform::ControlButton* getItemDetailButton() const { return itemDetailButton_.get(); }

    /// The selected pieces of every material window, by slot.
    model::_Compound::MaterialSelection getSelection() const;
    /// The item id of the chosen additive; 0 for the blank choice.
    int getAdditiveItemId() const;

    int calcAfterQuality() const;
    bool isEnough() const;
    /// Uses the selection in one transaction; empty when nothing was changed.
    std::optional<model::_Compound::Product> execAlchemy();

    /// The number of makes, held to 1 ... maxNum; every window's need follows it.
    void setMakeNum(int value);
    void onAlchemyStart();
    void onSelectMakeNum();
    void onSelectUseItem();
    void onCancel();
    void onSelectLowAll();
    void onSelectHighAll();
    void onItemDetail();
    void onClose();

    void updateOkButton();
    void updateMessageText();
    void updateUseItemLabel();
    void setMakeNumLabel();
    void setMaterialLabel(TapItem* entry, SameItemSelectWindow* window, int selected, int need);
    void setMaterialLabelForCantCompound(TapItem* entry, SameItemSelectWindow* window, int need);
    void setWindowTitle(const model::_Compound::ptr& compound);

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    void onExit() override;

protected:
    AlchemyWindow() = default;

private:
    bool init(int compoundId);
    void addMaterials();
    void addAdditiveWindow();
    void refreshMaterialLabel(int slot);
    void refreshAllMaterialLabels();
    int slotOfWindow(const ItemSelectWindowBase* window) const;
    int slotOfEntry(const TapItemBase* entry) const;
    void onSelectMaterial(int slot);
    void onSelectWindowClosed(ItemSelectWindowBase* window);
    void onNumPadFinish(event::Event* event);
    void stopListeningToPad();
    void onEffectFinished();
    void autoSelect(bool highestFirst);

    int compoundId_ = 0;
    model::_Compound::ptr compound_;
    int num_ = 1;
    int maxNum_ = 0;
    int useItemIndex_ = 0;
    int playerLevel_ = 0;
    bool enabled_ = false;
    bool closed_ = false;
    bool started_ = false;

    std::map<int, platform::RefPtr<SameItemSelectWindow>> materialWindows_;
    std::map<int, platform::RefPtr<TapItem>> materialEntries_;
    platform::RefPtr<ItemSelectGroup> group_;
    platform::RefPtr<MultiItemSelectWindow> additiveWindow_;
    platform::RefPtr<AlchemyEffect> effect_;

    platform::RefPtr<platform::Node> layout_;
    platform::RefPtr<platform::Label> itemName_;
    platform::RefPtr<platform::ControlButton> makeNum_;
    platform::RefPtr<platform::ControlButton> useItem_;
    platform::RefPtr<platform::ControlButton> okButton_;
    platform::RefPtr<platform::Node> material_;
    platform::RefPtr<platform::Label> messageText_;
    platform::RefPtr<platform::ControlButton> lowButton_;
    platform::RefPtr<platform::ControlButton> highButton_;
    platform::RefPtr<platform::ControlButton> itemDetailButton_;
};

}  // namespace myui
