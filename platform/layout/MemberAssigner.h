#pragma once

#include <string>

namespace platform {
class Node;
class Ref;
}  // namespace platform

namespace platform::layout {

/// \brief Receives the nodes a document binds by member name (the owner, or a custom root class).
class MemberAssigner {
public:
    virtual ~MemberAssigner() = default;
    /// `target` is the object the binding names (this receiver, or the document root). Return true
    /// when the name is one of yours, even if the node was of the wrong kind and left unset.
    virtual bool onAssignMember(Ref* target, const std::string& name, Node* node) = 0;
};

}  // namespace platform::layout
