/*
 * Loads the balloon layout and gives its four sprites the three frames of one emotion. Loading
 * calls onAssignMember(), which fills the icon array, so the frames can be set only afterwards.
 * setAnim() then plays a sequence of the loaded layout.
 */
#include "UI/EmotionIcon.h"

#include <cstdio>

#include "UI/MemberBinding.h"
#include "platform/base/Log.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/SpriteFrameCache.h"

namespace myui {

EmotionIcon* EmotionIcon::create(int emoId) {
    auto* icon = new EmotionIcon();
    icon->autorelease();
    return icon->init(emoId) ? icon : nullptr;
}

std::string EmotionIcon::frameName(int emoId, int index) {
    char file[64];
    // Each emotion owns three consecutive file numbers: emotion 2, index 1 gives 2 * 3 + 1 = 7,
    // hence "emo_007.png".
    std::snprintf(file, sizeof file, "emotion/emo_%03d.png", emoId * 3 + index);
    return std::string("kivoResources/") + "alchemy/" + file;
}

bool EmotionIcon::init(int emoId) {
    emoId_ = emoId;
    platform::Node* root = platform::layout::LayoutReader::load(kLayout, this);
    if (!root) return false;
    root_ = root;
    addChild(root);
    // icon1 and icon3 share the middle frame; the sequences decide which icon shows when.
    const int frameOf[4] = {1, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        // A sprite the layout did not bind is skipped, and a missing frame is only logged, so
        // creation still succeeds with the remaining icons.
        if (!icons_[i]) continue;
        platform::SpriteFrame* frame = platform::SpriteFrameCache::shared().spriteFrameByName(frameName(emoId, frameOf[i]));
        if (frame) {
            icons_[i]->setDisplayFrame(frame);
        } else {
            PLATFORM_LOG_ERROR("EmotionIcon: no frame \"%s\"", frameName(emoId, frameOf[i]).c_str());
        }
    }
    return true;
}

void EmotionIcon::setAnim(const std::string& name) {
    if (platform::layout::AnimationManager* manager = platform::layout::AnimationManager::forNode(root_.get()))
        manager->runSequence(name);
}

bool EmotionIcon::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    for (int i = 0; i < 4; ++i) {
        // Layout names count from 1 and the array from 0: "icon1" goes to icons_[0].
        if (name == "icon" + std::to_string(i + 1)) return MYUI_BIND_MEMBER(icons_[i], node), true;
    }
    return false;
}

platform::Sprite* EmotionIcon::getIcon(int n) const { return n >= 1 && n <= 4 ? icons_[n - 1].get() : nullptr; }

}  // namespace myui
