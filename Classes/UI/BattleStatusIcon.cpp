/*
 * Cycles through the animations of the flagged statuses, one sequence at a time. Callers set flags
 * and then call startAnimation(); from there each finished sequence reports to
 * onSequenceCompleted(), which calls playNext() for the following one. index_ remembers where the
 * next search begins, and the chain ends when no flag is set.
 */
#include "UI/BattleStatusIcon.h"

#include "UI/MemberBinding.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutReader.h"

namespace myui {

namespace {

// Same index order as kSequences and flags_; the three must change together.
const char* const kMembers[BattleStatusIcon::kStatusCount] = {"iconAtkUp",   "iconMAtkUp",  "iconDefUp",
                                                              "iconMDefUp",  "iconAtkDown", "iconMAtkDown",
                                                              "iconDefDown", "iconMDefDown"};

}  // namespace

const char* const BattleStatusIcon::kSequences[kStatusCount] = {"atkUp",   "matkUp",   "defUp",   "mdefUp",
                                                                "atkDown", "matkDown", "defDown", "mdefDown"};

BattleStatusIcon* BattleStatusIcon::create() {
    auto* icon = new BattleStatusIcon();
    icon->autorelease();
    return icon->init() ? icon : nullptr;
}

BattleStatusIcon::~BattleStatusIcon() {
    // Unhooks the icon so that a manager still in use elsewhere does not report to a destroyed
    // delegate.
    if (auto* manager = platform::layout::AnimationManager::forNode(root_.get()))
        manager->setDelegate(nullptr);
}

bool BattleStatusIcon::init() {
    platform::Node* root = platform::layout::LayoutReader::load(kLayout, this);
    if (!root) return false;
    root_ = root;
    addChild(root);
    if (auto* manager = platform::layout::AnimationManager::forNode(root)) manager->setDelegate(this);
    setVisible(false);
    return true;
}

void BattleStatusIcon::setFlag(int index, bool on) {
    if (index >= 0 && index < kStatusCount) flags_[index] = on;
}

void BattleStatusIcon::startAnimation() {
    setVisible(true);
    playNext();
}

void BattleStatusIcon::stopAnimation() {
    setVisible(false);
}

// With no flag left, a sequence still running finds nothing to follow it when it completes.
void BattleStatusIcon::clear() {
    for (bool& flag : flags_) flag = false;
    index_ = 0;
    stopAnimation();
}

// Searches all eight slots once, beginning at index_. With flags 2 and 5 set and index_ at 3, it
// plays 5 and stores 6; the next call wraps past 7 and plays 2. A single flag repeats itself.
void BattleStatusIcon::playNext() {
    if (index_ >= kStatusCount) index_ = 0;
    for (int step = 0; step < kStatusCount; ++step) {
        const int i = (index_ + step) % kStatusCount;
        if (!flags_[i]) continue;
        if (auto* manager = platform::layout::AnimationManager::forNode(root_.get()))
            manager->runSequence(kSequences[i]);
        index_ = i + 1;
        return;
    }
    index_ = 0;
}

std::string BattleStatusIcon::getRunningSequence() const {
    auto* manager = platform::layout::AnimationManager::forNode(root_.get());
    return manager ? manager->getRunningSequenceName() : std::string();
}

void BattleStatusIcon::onSequenceCompleted(const std::string&) {
    playNext();
}

bool BattleStatusIcon::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    for (int i = 0; i < kStatusCount; ++i) {
        if (name == kMembers[i]) return MYUI_BIND_MEMBER(icons_[i], node), true;
    }
    return false;
}

platform::Sprite* BattleStatusIcon::getIcon(int index) const {
    return index >= 0 && index < kStatusCount ? icons_[index].get() : nullptr;
}

}  // namespace myui
