#pragma once

#include "platform/layout/NodeLoader.h"

namespace myui {

/// \brief Makes `myui::ControlButtonCustom` nodes for documents that name the class "ControlButtonCustom".
class ControlButtonCustomLoader : public platform::layout::NodeLoader {
public:
    static ControlButtonCustomLoader* loader();
    platform::Node* createNode(const platform::layout::NodeDescription& nodeDescription) override;

protected:
    ControlButtonCustomLoader() : platform::layout::NodeLoader(platform::layout::NodeKind::Button) {}
};

}  // namespace myui
