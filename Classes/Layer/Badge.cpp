/*
 * Wraps a loaded layout document in a node of the same size; the load hands the label named "num"
 * to this object, which later writes the mark into it.
 */
#include "Layer/Badge.h"

#include "platform/layout/LayoutBinding.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/Label.h"

namespace layer {

Badge* Badge::create() {
    auto* badge = new Badge();
    if (!badge->init()) {
        badge->release();
        return nullptr;
    }
    badge->autorelease();
    return badge;
}

bool Badge::init() {
    platform::Node* root = platform::layout::LayoutReader::load(kPath, this);
    if (!root) return false;
    setContentSize(root->getContentSize());
    addChild(root);
    return true;
}

bool Badge::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    PLATFORM_LAYOUT_MEMBER(this, "num", platform::Label, num_);
    return false;
}

void Badge::updateNum(int) {
    // The label stays null if the document names no "num"; the call then does nothing.
    if (num_) num_->setString("!");
}

}  // namespace layer
