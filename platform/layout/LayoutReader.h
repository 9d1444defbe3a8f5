#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/layout/LayoutError.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/scene/Node.h"

namespace platform::layout {

/// \brief Reads one layout document into nodes and binds them to an owner; one reader per load.
///
/// The document's bindings go to the owner or to the document root, whichever the document names,
/// through the callback interfaces they implement (`MemberAssigner`, `MenuItemHandlerResolver`,
/// `ControlHandlerResolver`, `CallFuncResolver`, `CustomPropertyAssigner`). A name no receiver
/// takes is logged once per load. Sub-documents are read with the same owner. Every document root
/// gets its `AnimationManager` (a root that is itself a sub-document shares the included one's).
/// Nothing reaches the owner, and no auto-play sequence starts, until the whole load has succeeded.
class LayoutReader {
public:
    /// Null: the default kinds only.
    explicit LayoutReader(NodeLoaderLibrary* library = nullptr);
    ~LayoutReader();
    LayoutReader(const LayoutReader&) = delete;
    LayoutReader& operator=(const LayoutReader&) = delete;

    /// The autoreleased root of `path` (".json" added when it has no extension), with relative
    /// sizes of the root resolved against the window size; null when the document cannot be read
    /// (the error is logged and kept in `getLastError`).
    Node* readNode(const std::string& path, Ref* owner);
    /// As above, with the root's relative sizes and positions resolved against `parentSize`.
    Node* readNode(const std::string& path, Ref* owner, const Size& parentSize);

    /// A fresh reader for one load.
    static Node* load(const std::string& path, Ref* owner, NodeLoaderLibrary* library = nullptr);

    /// Nodes one load may build, sub-documents included; a load that needs more is refused (a
    /// document that includes another many times over would otherwise take minutes and gigabytes).
    static constexpr int kMaxNodesPerLoad = 20000;

    const std::optional<LayoutError>& getLastError() const { return error_; }
    /// The animation manager of the root read last, or null. The reader keeps that root alive.
    AnimationManager* getAnimationManager() const { return AnimationManager::forNode(root_.get()); }
    NodeLoaderLibrary* getLibrary() const { return library_.get(); }

private:
    struct Built;
    struct Document;

    Node* readDocument(const std::string& path, const Size& parentSize, const std::string& from,
                       const std::string& fromPlace);
    Node* buildNode(Document& doc, const NodeDescription& nodeDescription, const Size& parentSize);
    void applyKind(Document& doc, Node* node, const NodeDescription& nodeDescription, const Size& parentSize);
    void applyCommon(Node* node, const NodeDescription& nodeDescription, const Size& parentSize);
    void setCustomProperties(Document& doc, Node* node, NodeLoader* loader, const NodeDescription& nodeDescription);
    void checkSharedManager(const Document& doc) const;
    void giveToOwner(Document& doc);
    void bind(Document& doc);
    void buildAnimations(Document& doc);
    void unclaimed(const Document& doc, const char* what, const std::string& name, const std::string& place);
    void warn(const Document& doc, const std::string& place, const std::string& message);

    RefPtr<NodeLoaderLibrary> library_;
    Ref* owner_ = nullptr;
    std::optional<LayoutError> error_;
    RefPtr<Node> root_;
    std::vector<std::string> stack_;              // documents being read, for include loops
    std::vector<std::unique_ptr<Document>> finished_;  // read, in the order they were finished
    int nodesBuilt_ = 0;
    std::vector<RefPtr<AnimationManager>> autoPlay_;
    std::set<std::string> reported_;
};

}  // namespace platform::layout
