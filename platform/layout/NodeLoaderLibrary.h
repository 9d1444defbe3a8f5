#pragma once

#include <map>
#include <string>

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/NodeLoader.h"

namespace platform::layout {

/// \brief The loaders one reader uses: the default kinds plus the custom classes registered by name.
class NodeLoaderLibrary : public Ref {
public:
    /// A library with the default kinds only (autoreleased).
    static NodeLoaderLibrary* create();

    /// Registers (or replaces) the loader of a custom class name used in documents' "class".
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    /// The custom class's loader, or null when the name is not registered.
    NodeLoader* getNodeLoader(const std::string& className) const;
    /// The default loader of a kind.
    NodeLoader* getDefaultLoader(NodeKind kind);

private:
    NodeLoaderLibrary() = default;
    std::map<std::string, RefPtr<NodeLoader>> custom_;
    std::map<NodeKind, RefPtr<NodeLoader>> defaults_;
};

}  // namespace platform::layout
