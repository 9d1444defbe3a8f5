#pragma once

#include <string>

#include "platform/layout/CallFuncResolver.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/CustomPropertyAssigner.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/Layer.h"

namespace layer {

/// \brief A pop-up built from a layout document that closes itself, with the select sound.
class BaseDialogLayer : public platform::Layer,
                        public platform::layout::MenuItemHandlerResolver,
                        public platform::layout::ControlHandlerResolver,
                        public platform::layout::CallFuncResolver,
                        public platform::layout::MemberAssigner,
                        public platform::layout::CustomPropertyAssigner {
public:
    /// The tag of the layout root among the dialog's children.
    static constexpr int kRootTag = 100;
    static constexpr const char* kCloseSound = "kivoResources/alchemy/se/select.mp3";

    const char* getKindName() const override { return "BaseDialogLayer"; }

    /// Loads the document at `path` with the dialog as owner and adds its root. False when the
    /// document cannot be read, so that no dialog without a face is shown.
    virtual bool init(const char* path);
    /// Plays the select sound (unless switched off) and removes the dialog from its parent.
    virtual void onClose();

    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target, const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    platform::layout::CallFuncHandler onResolveCallFunc(platform::Ref* target, const std::string& name) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    bool onAssignCustomProperty(platform::Ref* target, const std::string& name,
                                const platform::layout::CustomValue& value) override;

    void setCloseSE(bool on) { closeSE_ = on; }
    bool getCloseSE() const { return closeSE_; }
    /// The document's root (a child of the dialog), null before `init`.
    platform::Node* getLayoutRoot() const { return root_; }

protected:
    BaseDialogLayer() = default;

private:
    platform::Node* root_ = nullptr;
    bool closeSE_ = false;
};

}  // namespace layer
