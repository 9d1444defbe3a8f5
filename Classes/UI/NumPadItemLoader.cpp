/*
 * Builds number pad keys for the layout reader and passes each key its digit from the document.
 */
#include "UI/NumPadItemLoader.h"

#include "UI/NumPadItem.h"

namespace myui {

NumPadItemLoader* NumPadItemLoader::loader() {
    auto* loader = new NumPadItemLoader();
    loader->autorelease();
    return loader;
}

platform::Node* NumPadItemLoader::createNode(const platform::layout::NodeDescription&) {
    return NumPadItem::create();
}

// `get_if` yields null for a value that is not an int, so a wrong type is refused just like an
// unknown name or node.
bool NumPadItemLoader::onSetCustomProperty(platform::Node* node, const std::string& name,
                                           const platform::layout::CustomValue& value) {
    auto* target = platform::dyncast<NumPadItem>(node);
    const int* number = std::get_if<int>(&value);
    if (!target || name != "num" || !number) return false;
    target->setNum(*number);
    return true;
}

}  // namespace myui
