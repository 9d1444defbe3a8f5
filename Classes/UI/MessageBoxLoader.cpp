/*
 * Supplies the layout reader with `MessageBox` roots; both loader and node come back autoreleased
 * or straight from `create()`.
 */
#include "UI/MessageBoxLoader.h"

#include "UI/MessageBox.h"

namespace myui {

MessageBoxLoader* MessageBoxLoader::loader() {
    auto* loader = new MessageBoxLoader();
    loader->autorelease();
    return loader;
}

platform::Node* MessageBoxLoader::createNode(const platform::layout::NodeDescription&) {
    return MessageBox::create();
}

}  // namespace myui
