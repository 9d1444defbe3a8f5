#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/Label.h"
#include "platform/scene/Node.h"

namespace layer {

/// \brief The small attention mark put on a button that has something waiting.
class Badge : public platform::Node, public platform::layout::MemberAssigner {
public:
    static constexpr const char* kPath = "kivo/alchemy/parts/Badge";

    /// Autoreleased; null when the document cannot be read.
    static Badge* create();

    const char* getKindName() const override { return "Badge"; }

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;

    /// The mark says only that something waits, not how much: the label shows "!" for any `n`.
    void updateNum(int n);
    platform::Label* getNum() const { return num_.get(); }

protected:
    Badge() = default;
    bool init();

private:
    platform::RefPtr<platform::Label> num_;
};

}  // namespace layer
