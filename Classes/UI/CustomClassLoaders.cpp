/*
 * Fills a loader library with the custom classes, so that a layout read with it can build nodes by
 * these class names. The strings are lookup keys and must match the names in the layout documents
 * exactly.
 */
#include "UI/CustomClassLoaders.h"

#include "UI/ControlButtonCustomLoader.h"
#include "UI/MessageBoxLoader.h"
#include "UI/NumPadItemLoader.h"
#include "UI/ScrollBarLoader.h"
#include "UI/TabLabelLoader.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace myui {

void registerCustomClassLoaders(platform::layout::NodeLoaderLibrary& library) {
    library.registerNodeLoader("ControlButtonCustom", ControlButtonCustomLoader::loader());
    library.registerNodeLoader("TabLabel", TabLabelLoader::loader());
    library.registerNodeLoader("ScrollBar", ScrollBarLoader::loader());
    library.registerNodeLoader("NumPadItem", NumPadItemLoader::loader());
    library.registerNodeLoader("MessageBox", MessageBoxLoader::loader());
}

// Autoreleased, so a caller that needs the library beyond the current pool must retain it.
platform::layout::NodeLoaderLibrary* createCustomClassLibrary() {
    platform::layout::NodeLoaderLibrary* library = platform::layout::NodeLoaderLibrary::create();
    registerCustomClassLoaders(*library);
    return library;
}

}  // namespace myui
