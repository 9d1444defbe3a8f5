/*
 * Shows a board step by switching the markers of a loaded layout on and off. Loading binds the
 * layout's named nodes to marker slots through onAssignMember(), after which init() hides them
 * all. The setters then reveal one slot each and leave the others alone, so a step that changes
 * its kind needs setVisibleAll(false) first.
 */
#include "UI/Step.h"

#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/Sprite.h"

namespace myui {

namespace {

// The position in this list is the slot number that show(), the setters and the getters use, so
// the order is fixed.
const char* const kMarkerNames[Step::kMarkers] = {"start", "goal", "normal", "rare", "enemy"};

}  // namespace

Step* Step::create() {
    auto* step = new Step();
    step->autorelease();
    // The result is not checked: without a layout the slots stay null, and the methods here skip
    // null slots.
    step->init();
    return step;
}

bool Step::init() {
    platform::Node* root = platform::layout::LayoutReader::load(kLayoutPath, this, createCustomClassLibrary());
    if (!root) return false;
    addChild(root);
    setVisibleAll(false);
    return true;
}

void Step::show(int marker) {
    if (markers_[marker]) markers_[marker]->setVisible(true);
}

void Step::setStart() { show(0); }
void Step::setGoal() { show(1); }
void Step::setNormal() { show(2); }
void Step::setRare() { show(3); }

void Step::setEnemy(const model::_Enemy::ptr& enemy) {
    show(4);
    if (!enemy || !markers_[4]) return;
    if (platform::Sprite* sprite = enemy->getSprite()) {
        sprite->setAnchorPoint(platform::Point(0.5f, 0));
        sprite->setPosition(platform::Point(0, -10));
        // Enemy pictures are drawn for the battle; on a step they stand no taller than a marker row.
        const float height = sprite->getContentSize().height;
        // A 72-point picture gets 36 / 72 = 0.5; one of 36 points or less keeps its size.
        if (height > kEnemyHeight) sprite->setScale(kEnemyHeight / height);
        markers_[4]->addChild(sprite);
    }
}

void Step::setVisibleAll(bool visible) {
    for (auto& marker : markers_)
        if (marker) marker->setVisible(visible);
}

bool Step::isAnyVisible() const {
    for (const auto& marker : markers_)
        if (marker && marker->isVisible()) return true;
    return false;
}

bool Step::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    for (int i = 0; i < kMarkers; ++i)
        if (name == kMarkerNames[i]) return MYUI_BIND_MEMBER(markers_[i], node), true;
    return false;
}

}  // namespace myui
