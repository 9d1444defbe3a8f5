/*
 * Lets layout documents contain scroll bars by handing their node creation to ScrollBar::create(),
 * which loads the bar's own layout.
 */
#include "UI/ScrollBarLoader.h"

#include "UI/ScrollBar.h"

namespace myui {

ScrollBarLoader* ScrollBarLoader::loader() {
    auto* loader = new ScrollBarLoader();
    loader->autorelease();
    return loader;
}

platform::Node* ScrollBarLoader::createNode(const platform::layout::NodeDescription&) {
    return ScrollBar::create();
}

}  // namespace myui
