#pragma once

#include "platform/layout/NodeLoader.h"

namespace myui {

/// \brief Makes `myui::NumPadItem` nodes for documents that name the class "NumPadItem".
class NumPadItemLoader : public platform::layout::NodeLoader {
public:
    static NumPadItemLoader* loader();
    platform::Node* createNode(const platform::layout::NodeDescription& nodeDescription) override;
    /// "num": the digit the key types.
    bool onSetCustomProperty(platform::Node* node, const std::string& name,
                             const platform::layout::CustomValue& value) override;

protected:
    NumPadItemLoader() : platform::layout::NodeLoader(platform::layout::NodeKind::Button) {}
};

}  // namespace myui
