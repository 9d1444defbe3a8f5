#pragma once

namespace platform {

class Node;

/// \brief A node's user object that keeps a plain pointer back to the node: the node tells it
/// when it lets go of it (replaced, or the node destroyed), so the pointer never dangles.
class NodeAttachment {
public:
    virtual ~NodeAttachment() = default;
    virtual void detachFromNode(Node* node) = 0;
};

}  // namespace platform
