/*
 * Makes autoreleased tab buttons; a caller that keeps one must retain it.
 */
#include "UI/TabLabel.h"

namespace myui {

TabLabel* TabLabel::create() {
    auto* label = new TabLabel();
    label->autorelease();
    return label;
}

}  // namespace myui
