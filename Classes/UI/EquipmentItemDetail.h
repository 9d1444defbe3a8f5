#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/Label.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace myui {

class ModalLayer;

/// \brief An equipment item at one quality: its stats at quality 50 and what the quality adds, its
/// attack type and attributes, and who may wear it. Posts "EquipmentItemDetail::onClose()" with
/// itself when closed and then removes itself.
class EquipmentItemDetail : public platform::Node,
                            public platform::layout::MemberAssigner,
                            public platform::layout::MenuItemHandlerResolver,
                            public platform::layout::ControlHandlerResolver {
public:
    static constexpr const char* kLayout = "kivo/alchemy/dialog/EquipmentItemDetail";
    static constexpr const char* kCloseEvent = "EquipmentItemDetail::onClose()";
    static constexpr int kStatCount = 8;

    static EquipmentItemDetail* create();
    const char* getKindName() const override { return "EquipmentItemDetail"; }

    /// Shows item `itemId` at `quality`.
    void setup(int itemId, int quality);
    void onClose();
    /// Puts the card's own controls before its touch guard again, after an owner re-applied one
    /// priority to everything inside it.
    void raiseControls();

    platform::Sprite* getIcon() const { return icon_.get(); }
    platform::Label* getNameLabel() const { return name_.get(); }
    platform::Label* getQualityLabel() const { return quality_.get(); }
    /// Stat labels in the order hp, mp, atk, def, matk, mdef, agi, luck.
    platform::Label* getStatText(int index) const { return stats_.at(index).get(); }
    platform::Label* getExtText(int index) const { return exts_.at(index).get(); }
    platform::Label* getAttributeText() const { return attributeText_.get(); }
    platform::Label* getAttackTypeText() const { return attackTypeText_.get(); }
    platform::Node* getCharaRoot() const { return charaRoot_.get(); }
    platform::Node* getAttributeIconRoot() const { return attributeIconRoot_.get(); }
    platform::Node* getAttackInfo() const { return attackInfo_.get(); }

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

protected:
    EquipmentItemDetail() = default;
    bool init();

private:
    void addWearer(int charaId, int& shown);

    platform::RefPtr<ModalLayer> guard_;
    platform::RefPtr<platform::Sprite> icon_;
    platform::RefPtr<platform::Label> name_;
    platform::RefPtr<platform::Label> quality_;
    std::array<platform::RefPtr<platform::Label>, kStatCount> stats_;
    std::array<platform::RefPtr<platform::Label>, kStatCount> exts_;
    platform::RefPtr<platform::Label> attributeText_;
    platform::RefPtr<platform::Label> attackTypeText_;
    platform::RefPtr<platform::Node> charaRoot_;
    platform::RefPtr<platform::Node> attributeIconRoot_;
    platform::RefPtr<platform::Node> attackInfo_;
};

}  // namespace myui
