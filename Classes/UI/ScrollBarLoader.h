#pragma once

#include "platform/layout/NodeLoader.h"

namespace myui {

/// \brief Makes `myui::ScrollBar` nodes for documents that name the class "ScrollBar"; the bar
/// itself takes its "length" property.
class ScrollBarLoader : public platform::layout::NodeLoader {
public:
    static ScrollBarLoader* loader();
    platform::Node* createNode(const platform::layout::NodeDescription& nodeDescription) override;

protected:
    ScrollBarLoader() : platform::layout::NodeLoader(platform::layout::NodeKind::Node) {}
};

}  // namespace myui
