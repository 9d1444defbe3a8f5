/*
 * Builds a dialog from a layout document and takes it down again. init loads the document with
 * this object as owner, so button names are looked up through the resolver methods here, and a
 * button wired to "onClose" ends in the same method whether it is a menu item or a control. The
 * remaining resolvers answer that nothing was handled, which leaves other names to a subclass.
 */
#include "Layer/BaseDialogLayer.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/LayoutBinding.h"
#include "platform/layout/LayoutReader.h"

namespace layer {

bool BaseDialogLayer::init(const char* path) {
    if (!path) return false;
    platform::Node* root = platform::layout::LayoutReader::load(path, this);
    if (!root) return false;
    root->setPosition(platform::Point(0, 0));
    root->setTag(kRootTag);
    addChild(root);
    // A plain pointer that holds no reference of its own, so it is good only while the root stays
    // a child.
    root_ = root;
    closeSE_ = true;
    return true;
}

void BaseDialogLayer::onClose() {
    // The parent may hold the last reference; stay alive until this call has finished.
    platform::RefPtr<BaseDialogLayer> keep(this);
    if (closeSE_) event::EventManager::sharedManager()->sendEvent(event::Event::make("se_start", std::string(kCloseSound)));
    removeFromParentAndCleanup(true);
}

platform::layout::MenuHandler BaseDialogLayer::onResolveMenuItemHandler(platform::Ref* target,
                                                                       const std::string& name) {
    PLATFORM_LAYOUT_MENU_HANDLER(this, "onClose", &BaseDialogLayer::onClose);
    return {};
}

platform::layout::ControlHandler BaseDialogLayer::onResolveControlHandler(platform::Ref* target,
                                                                         const std::string& name, std::uint32_t) {
    PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onClose", &BaseDialogLayer::onClose);
    return {};
}

platform::layout::CallFuncHandler BaseDialogLayer::onResolveCallFunc(platform::Ref*, const std::string&) { return {}; }

bool BaseDialogLayer::onAssignMember(platform::Ref*, const std::string&, platform::Node*) { return false; }

bool BaseDialogLayer::onAssignCustomProperty(platform::Ref*, const std::string&, const platform::layout::CustomValue&) {
    return false;
}

}  // namespace layer
