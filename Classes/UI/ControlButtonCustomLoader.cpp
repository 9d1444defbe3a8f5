/*
 * Creates an autoreleased ControlButtonCustom for each button node it is asked for, without using
 * the node's description.
 */
#include "UI/ControlButtonCustomLoader.h"

#include "UI/ControlButtonCustom.h"

namespace myui {

ControlButtonCustomLoader* ControlButtonCustomLoader::loader() {
    auto* loader = new ControlButtonCustomLoader();
    loader->autorelease();
    return loader;
}

platform::Node* ControlButtonCustomLoader::createNode(const platform::layout::NodeDescription&) {
    return ControlButtonCustom::create();
}

}  // namespace myui
