/*
 * Plays a layout document in which up to five material icons stand around the finished item.
 * Loading the document calls back into onAssignMember and the resolvers, which connect its named
 * nodes, buttons and timeline callbacks to this object. The caller then adds materials and sets
 * the texts, and entering the scene places the icons. The timeline, or a skip that jumps to its
 * last sequence, ends in onFinishEffect, which announces the end once.
 */
#include "UI/AlchemyEffect.h"

#include <algorithm>

#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "UI/WidgetEvents.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutReader.h"

namespace myui {

AlchemyEffect* AlchemyEffect::create(const std::string& path, int resultItemId, const std::string& name) {
    auto* effect = new AlchemyEffect();
    // Comes before init, so that an effect whose document fails to load is released by the pool
    // and needs no delete on the null path.
    effect->autorelease();
    if (!effect->init(path, resultItemId, name)) return nullptr;
    return effect;
}

AlchemyEffect::~AlchemyEffect() = default;

bool AlchemyEffect::init(const std::string& path, int resultItemId, const std::string& name) {
    platform::Node* root = platform::layout::LayoutReader::load(path, this, createCustomClassLibrary());
    if (!root) return false;
    layout_ = root;
    addChild(root);
    // The members were bound during the load above, so the roots can be hidden now.
    // layoutMaterials shows again those that receive a material, and the unused ones stay out of
    // sight.
    for (auto& node : roots_) {
        if (node) node->setVisible(false);
    }
    if (resultItemIcon_) {
        if (model::_Item::ptr item = model::_Item::findOne(resultItemId)) {
            if (platform::Sprite* icon = item->getItemSprite()) resultItemIcon_->addChild(icon);
        }
    }
    setName(name);
    return true;
}

// Call it before the effect enters the scene, because the circle is laid out once. Null items are
// dropped here, which lets layoutMaterials use each element without a test.
void AlchemyEffect::addItem(const model::_Item::ptr& item) {
    if (item) items_.push_back(item);
}

void AlchemyEffect::setName(const std::string& text) {
    if (name_) name_->setString(text);
}

// A count of 3 reads "x3". Like the other setters, it does nothing when the layout has no such
// label.
void AlchemyEffect::setNum(int num) {
    if (num_) num_->setString("x" + std::to_string(num));
}

void AlchemyEffect::setQuality(int quality) {
    if (quality_) quality_->setString(std::to_string(quality));
}

void AlchemyEffect::disableNewIcon() {
    if (newIcon_) {
        newIcon_->removeFromParent();
        newIcon_ = nullptr;
    }
}

// Splits the full turn evenly: three materials stand at 0, 120 and 240 degrees. A count of zero or
// less gives 0 instead of dividing by it.
float AlchemyEffect::angleFor(int i, int n) {
    if (n <= 0) return 0;
    return static_cast<float>(i) * 360.0f / static_cast<float>(n);
}

void AlchemyEffect::layoutMaterials() {
    // Entering the scene a second time would otherwise add every icon again on top of the first.
    if (laidOut_) return;
    laidOut_ = true;
    // With seven items n is 5, so the first five are shown 72 degrees apart and the other two are
    // left out.
    const int n = std::min<int>(static_cast<int>(items_.size()), kMaterialRoots);
    for (int i = 0; i < n; ++i) {
        platform::Node* root = roots_[i].get();
        if (!root) continue;
        const float angle = angleFor(i, n);
        root->setVisible(true);
        root->setRotation(angle);
        if (root->getChildren().empty()) continue;
        // The icon belongs two levels down: in the tagged child of the root's first child. A
        // layout without that nesting still shows the root, but without an icon.
        platform::Node* holder = root->getChildren().front()->getChildByTag(kIconHolderTag);
        if (!holder) continue;
        // Turned back so that the icon stays upright wherever it stands on the circle.
        holder->setRotation(-angle);
        if (platform::Sprite* icon = items_[static_cast<std::size_t>(i)]->getItemSprite()) holder->addChild(icon);
    }
}

void AlchemyEffect::onEnter() {
    // Done before the base class enters, so that the icons are already in the tree when it and the
    // touch priorities deal with the children.
    layoutMaterials();
    ModalLayer::onEnter();
    setPriorityForChildren();
}

// Does not mark the effect as finished; that happens when the sequence calls onFinishEffect.
void AlchemyEffect::onSkipEffect() {
    if (finished_) return;
    platform::layout::AnimationManager* animation = platform::layout::AnimationManager::forNode(layout_.get());
    if (!animation || !animation->hasSequence(kFinishSequence)) {
        // Without the timeline nothing would ever end the effect.
        onFinishEffect();
        return;
    }
    // A further tap would start the closing sequence over and delay the end.
    if (animation->getRunningSequenceName() == kFinishSequence) return;
    animation->runSequence(kFinishSequence);
}

void AlchemyEffect::onFinishEffect() {
    if (finished_) return;
    finished_ = true;
    // Listeners commonly remove the effect on this event, so a reference is held until the call
    // returns.
    platform::RefPtr<AlchemyEffect> keep(this);
    postWidgetEvent(kFinishEvent, this);
}

// Counts from 1 like the names in the layout, unlike angleFor: 1 gives the node named "root1",
// while 0 and 6 give null.
platform::Node* AlchemyEffect::getRootNode(int i) const {
    if (i < 1 || i > kMaterialRoots) return nullptr;
    return roots_[i - 1].get();
}

// Called by the loader for each named node. "root1" to "root5" fill roots_[0] to roots_[4];
// returning false reports a name or target this class does not know.
bool AlchemyEffect::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    for (int i = 0; i < kMaterialRoots; ++i) {
        if (name == "root" + std::to_string(i + 1)) return MYUI_BIND_MEMBER(roots_[i], node), true;
    }
    if (name == "resultItemIcon") return MYUI_BIND_MEMBER(resultItemIcon_, node), true;
    if (name == "name") return MYUI_BIND_MEMBER(name_, node), true;
    if (name == "num") return MYUI_BIND_MEMBER(num_, node), true;
    if (name == "quality") return MYUI_BIND_MEMBER(quality_, node), true;
    if (name == "newIcon") return MYUI_BIND_MEMBER(newIcon_, node), true;
    return false;
}

platform::layout::MenuHandler AlchemyEffect::onResolveMenuItemHandler(platform::Ref* target,
                                                                      const std::string& name) {
    if (target != this) return {};
    if (name == "onSkipEffect") return [this](platform::Ref*) { onSkipEffect(); };
    return {};
}

// Lets the layout use a control button as well as a menu item for skipping. The event bits are
// ignored, so whichever event the layout registers triggers the same handler.
platform::layout::ControlHandler AlchemyEffect::onResolveControlHandler(platform::Ref* target,
                                                                        const std::string& name, std::uint32_t) {
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

// The link by which the timeline ends the effect: its callback must carry exactly this name, or
// the end goes unannounced.
platform::layout::CallFuncHandler AlchemyEffect::onResolveCallFunc(platform::Ref* target, const std::string& name) {
    if (target != this) return {};
    if (name == "onFinishEffect") return [this](platform::Node*) { onFinishEffect(); };
    return {};
}

}  // namespace myui
