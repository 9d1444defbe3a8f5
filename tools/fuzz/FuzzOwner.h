#pragma once

#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/CallFuncResolver.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/CustomPropertyAssigner.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"

namespace fuzz {

/// \brief An owner that takes whatever a fuzzed document binds, the way game screens do: members,
/// handlers, typed custom properties, and call-functions that run sequences or drop the root.
///
/// Call-function names choose what happens: "remove…" takes the root out of its parent,
/// "run:NAME" runs sequence NAME on the root's manager, anything else does nothing.
class FuzzOwner : public platform::Ref,
                  public platform::layout::MemberAssigner,
                  public platform::layout::MenuItemHandlerResolver,
                  public platform::layout::ControlHandlerResolver,
                  public platform::layout::CallFuncResolver,
                  public platform::layout::CustomPropertyAssigner {
public:
    static FuzzOwner* create();

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target, const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    platform::layout::CallFuncHandler onResolveCallFunc(platform::Ref* target, const std::string& name) override;
    bool onAssignCustomProperty(platform::Ref* target, const std::string& name,
                                const platform::layout::CustomValue& value) override;

    int members() const { return members_; }
    /// Runs the sequences of every animation manager a member node had, as an owner that kept
    /// them would after the document is gone; returns how many ran (none should).
    int runKeptManagers();

private:
    FuzzOwner() = default;
    int members_ = 0;
    std::vector<platform::RefPtr<platform::layout::AnimationManager>> kept_;
};

}  // namespace fuzz
