#pragma once

#include <string>

#include "platform/base/Ref.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/layout/NodeKind.h"

namespace platform {
class Node;
}

namespace platform::layout {

/// \brief Makes the node of one document entry: the default loader of a kind, or the base of a
/// game's custom class.
///
/// A custom class derives from it, names its base kind, returns its own node from `createNode`
/// (a subclass of the kind's node class) and takes its custom properties in `onSetCustomProperty`.
/// The reader then sets the base kind's properties on that node.
class NodeLoader : public Ref {
public:
    /// The default loader of `kind` (autoreleased).
    static NodeLoader* create(NodeKind kind);

    NodeKind getBaseKind() const { return baseKind_; }

    /// A new autoreleased node for `nodeDescription`; null makes the load fail. The default builds the kind's
    /// platform node.
    virtual Node* createNode(const NodeDescription& nodeDescription);
    /// A custom property of this class; false when the class has none of that name.
    virtual bool onSetCustomProperty(Node* node, const std::string& name, const CustomValue& value);

protected:
    explicit NodeLoader(NodeKind baseKind) : baseKind_(baseKind) {}

private:
    NodeKind baseKind_;
};

}  // namespace platform::layout
