/*
 * Accepts what a layout document binds and hands back handlers that do nothing, except for
 * call-functions, whose name picks an action. Assigning a member also stores a counted reference
 * to the node's animation manager. runKeptManagers uses those references later, once the caller
 * has let go of the node tree.
 */
#include "FuzzOwner.h"

#include <variant>

#include "platform/layout/AnimationManager.h"
#include "platform/scene/Node.h"

namespace fuzz {

FuzzOwner* FuzzOwner::create() {
    auto* o = new FuzzOwner();
    o->autorelease();
    return o;
}

bool FuzzOwner::onAssignMember(platform::Ref*, const std::string&, platform::Node* node) {
    if (!node) return true;
    ++members_;
    if (auto* manager = platform::layout::AnimationManager::forNode(node)) kept_.emplace_back(manager);
    return true;
}

int FuzzOwner::runKeptManagers() {
    int ran = 0;
    for (auto& manager : kept_)
        for (const auto& name : manager->getSequenceNames()) ran += manager->runSequence(name) ? 1 : 0;
    // Drops the references, so a second call finds nothing to run and returns 0.
    kept_.clear();
    return ran;
}

platform::layout::MenuHandler FuzzOwner::onResolveMenuItemHandler(platform::Ref*, const std::string&) {
    return [](platform::Ref*) {};
}

platform::layout::ControlHandler FuzzOwner::onResolveControlHandler(platform::Ref*, const std::string&, std::uint32_t) {
    return [](platform::Ref*, std::uint32_t) {};
}

platform::layout::CallFuncHandler FuzzOwner::onResolveCallFunc(platform::Ref*, const std::string& name) {
    // rfind with position 0 is a prefix test: "removeRoot" matches, "doremove" does not.
    if (name.rfind("remove", 0) == 0)
        return [](platform::Node* root) {
            if (root) root->removeFromParent();
        };
    if (name.rfind("run:", 0) == 0) {
        const std::string sequence = name.substr(4);
        // The handler holds its own copy of the sequence name, since it can run after the name
        // argument is gone.
        return [sequence](platform::Node* root) {
            if (auto* manager = platform::layout::AnimationManager::forNode(root)) manager->runSequence(sequence);
        };
    }
    return [](platform::Node*) {};
}

bool FuzzOwner::onAssignCustomProperty(platform::Ref*, const std::string& name, const platform::layout::CustomValue& value) {
    // Reads the type its name promises, as a game class would; a document that gives another type
    // must be reported by the reader, not crash it.
    if (name.rfind("int", 0) == 0) {
        // std::get throws std::bad_variant_access when the value holds another type; nothing here
        // catches it, so it reaches the caller.
        static_cast<void>(std::get<int>(value));
        return true;
    }
    if (name.rfind("text", 0) == 0) {
        static_cast<void>(std::get<std::string>(value));
        return true;
    }
    return false;
}

}  // namespace fuzz
