#pragma once

#include "platform/layout/NodeLoader.h"

namespace myui {

/// \brief Makes `myui::MessageBox` roots for documents that name the class "MessageBox".
class MessageBoxLoader : public platform::layout::NodeLoader {
public:
    static MessageBoxLoader* loader();
    platform::Node* createNode(const platform::layout::NodeDescription& nodeDescription) override;

protected:
    MessageBoxLoader() : platform::layout::NodeLoader(platform::layout::NodeKind::Layer) {}
};

}  // namespace myui
