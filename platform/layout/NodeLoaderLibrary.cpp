/*
 * Holds a counted reference to each loader, custom ones by class name and default ones by kind,
 * the latter made on first request.
 */
#include "platform/layout/NodeLoaderLibrary.h"

namespace platform::layout {

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    auto* library = new NodeLoaderLibrary();
    library->autorelease();
    return library;
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    // Null removes the name, so a null from the lookup means it is not registered.
    if (loader)
        custom_[className] = loader;
    else
        custom_.erase(className);
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) { custom_.erase(className); }

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = custom_.find(className);
    return it == custom_.end() ? nullptr : it->second.get();
}

NodeLoader* NodeLoaderLibrary::getDefaultLoader(NodeKind kind) {
    auto& loader = defaults_[kind];
    if (!loader) loader = NodeLoader::create(kind);
    return loader.get();
}

}  // namespace platform::layout
