#pragma once

#include "platform/layout/NodeLoader.h"

namespace myui {

/// \brief Makes `myui::TabLabel` nodes for documents that name the class "TabLabel".
class TabLabelLoader : public platform::layout::NodeLoader {
public:
    static TabLabelLoader* loader();
    platform::Node* createNode(const platform::layout::NodeDescription& nodeDescription) override;
    /// "index": the tab the button selects.
    bool onSetCustomProperty(platform::Node* node, const std::string& name,
                             const platform::layout::CustomValue& value) override;

protected:
    TabLabelLoader() : platform::layout::NodeLoader(platform::layout::NodeKind::Button) {}
};

}  // namespace myui
