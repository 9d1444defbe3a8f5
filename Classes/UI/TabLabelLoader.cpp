/*
 * Turns layout nodes into tab buttons and copies their custom index onto them.
 */
#include "UI/TabLabelLoader.h"

#include "UI/TabLabel.h"

namespace myui {

TabLabelLoader* TabLabelLoader::loader() {
    auto* loader = new TabLabelLoader();
    loader->autorelease();
    return loader;
}

platform::Node* TabLabelLoader::createNode(const platform::layout::NodeDescription&) {
    return TabLabel::create();
}

bool TabLabelLoader::onSetCustomProperty(platform::Node* node, const std::string& name,
                                         const platform::layout::CustomValue& value) {
    auto* target = platform::dyncast<TabLabel>(node);
    // The pointer is null unless the value holds an int, so an index of another type is refused
    // with false, just like an unknown name.
    const int* number = std::get_if<int>(&value);
    if (!target || name != "index" || !number) return false;
    target->setIndex(*number);
    return true;
}

}  // namespace myui
