/*
 * Shows a character from its walk sheet, plays its animations and moves it about at intervals.
 * init() cuts the sheet into frame lists keyed by animation id, and the animation methods turn a
 * list into an action that runs on the sprite, while walking steps run on the node itself. Once on
 * screen, update() gathers time and calls wander(), which moves one cell and starts the matching
 * walk loop. A one-shot animation sets heldByOneShot_, which pauses that clock until the closing
 * callback, a new loop or a stop clears it. Leaving the screen drops the sprite and frames.
 */
#include "Model/SpriteChara.h"

#include "Model/_Chara.h"
#include "UI/EmotionIcon.h"
#include "UI/WidgetEvents.h"
#include "Util/Random.h"
#include "platform/actions/Animate.h"
#include "platform/actions/Animation.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/Repeat.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/base/Log.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"

namespace model {

namespace {

// Lets wander() stop an unfinished step without touching other actions on the node.
constexpr int kMoveActionTag = 0x5743;
constexpr float kEmotionScale = 0.8f;
// Down, left, right, up: the sheet's rows from the top.
const platform::Point kDirections[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};

}  // namespace

// The node is bare until init() is called: no sprite, button or size yet.
SpriteChara* SpriteChara::create() {
    auto* chara = new SpriteChara();
    chara->autorelease();
    return chara;
}

// Even when the character or sheet is missing, the size, button and interval are set up, so the
// node can still be placed and tapped.
bool SpriteChara::init(int charaId) {
    charaId_ = charaId;
    setAnchorPoint(platform::Point(0.5f, 0));
    setContentSize(platform::Size(kButtonSize, kButtonSize));
    bool loaded = false;
    _Chara::ptr chara = _Chara::findOne(charaId);
    if (!chara) {
        PLATFORM_LOG_ERROR("SpriteChara: no character %d", charaId);
    } else if (platform::Sprite* sprite =
                   platform::Sprite::create(std::string("alchemy/") + "chara/" + chara->sprite_name + ".png")) {
        // Stored before the next two calls, which both work through sprite_.
        sprite_ = sprite;
        makeAnimFrame();
        startAnimation(0);
        loaded = true;
    } else {
        PLATFORM_LOG_ERROR("SpriteChara: character %d has no walk sheet \"%s\"", charaId, chara->sprite_name.c_str());
    }

    button_ = platform::ControlButton::create();
    button_->setPreferredSize(platform::Size(kButtonSize, kButtonSize));
    button_->setAnchorPoint(platform::Point(0, 0));
    button_->setPosition(platform::Point(0, 0));
    button_->addTargetWithActionForControlEvents(
        this, [this](platform::Ref*, platform::ControlEvent) { onTap(); }, platform::ControlEvent::TouchUpInside);
    addChild(button_.get());
    if (sprite_) {
        sprite_->setAnchorPoint(platform::Point(0, 0));
        // (40 - 32) / 2 = 4 points on each side, which centres the cell in the button.
        const float inset = (kButtonSize - kCellSize) * 0.5f;
        sprite_->setPosition(platform::Point(inset, inset));
        button_->addChild(sprite_.get());
    }
    // Every character draws its interval, so the draws of a screen do not depend on who wanders.
    interval_ = 2.0f + util::Random::drawUnit();
    return loaded;
}

// Whole cells only: a sheet 96 points wide has 3 columns, one 192 wide has 6.
void SpriteChara::makeAnimFrame() {
    frames_.clear();
    if (!sprite_ || !sprite_->getTexture()) return;
    const platform::Size sheet = sprite_->getTexture()->getContentSize();
    const int columns = static_cast<int>(sheet.width) / kCellSize;
    const int rows = static_cast<int>(sheet.height) / kCellSize;
    // Row r becomes animation firstId + r, so a sheet with fewer than four rows simply lacks the
    // later ids.
    auto build = [&](int firstId, const int (&cols)[4]) {
        for (int row = 0; row < 4 && row < rows; ++row) {
            std::vector<platform::RefPtr<platform::SpriteFrame>> frames;
            for (const int col : cols) {
                const platform::Rect cell(static_cast<float>(col * kCellSize), static_cast<float>(row * kCellSize),
                                          kCellSize, kCellSize);
                frames.emplace_back(platform::SpriteFrame::create(sprite_->getTexture(), cell));
            }
            frames_[firstId + row] = std::move(frames);
        }
    };
    // The middle cell comes between the two outer ones, at x 32, 0, 32, 64; at 0.2 seconds a frame
    // one cycle lasts 0.8 seconds.
    if (columns >= 3) build(0, {1, 0, 1, 2});
    // The battle poses stand three cells further right on the wide sheets.
    if (columns >= 6) build(4, {4, 3, 4, 5});
}

std::vector<platform::Rect> SpriteChara::getAnimationCells(int id) const {
    std::vector<platform::Rect> cells;
    auto it = frames_.find(id);
    if (it != frames_.end())
        for (const auto& frame : it->second) cells.push_back(frame->getRect());
    return cells;
}

platform::Action* SpriteChara::makeAnimate(int id, float delay) const {
    auto it = frames_.find(id);
    if (it == frames_.end()) return nullptr;
    std::vector<platform::SpriteFrame*> frames;
    for (const auto& frame : it->second) frames.push_back(frame.get());
    return platform::Animate::create(platform::Animation::create(frames, delay));
}

void SpriteChara::startAnimation(int id) {
    // The id alone is not enough: without a running action the same id must be able to start
    // again.
    if (id == currentAnim_ && animAction_) return;
    if (!sprite_) return;
    auto* animate = static_cast<platform::FiniteTimeAction*>(makeAnimate(id, kFrameSeconds));
    if (!animate) {
        PLATFORM_LOG_WARN("SpriteChara: character %d has no animation %d", charaId_, id);
        return;
    }
    // The old action is stopped only once the new one exists, so an unknown id leaves the current
    // animation playing.
    if (animAction_) sprite_->stopAction(animAction_.get());
    animAction_ = sprite_->runAction(platform::RepeatForever::create(animate));
    currentAnim_ = id;
    // A looping animation started over a one-shot replaces it, and the wandering goes on.
    heldByOneShot_ = false;
    resumeAnim_ = -1;
}

// With loop 0 playing, one-shot 5 and then one-shot 6 over it, resumeAnim_ stays 0 and the loop
// returns after 6. Taking currentAnim_ each time would resume 5 instead.
void SpriteChara::startAnimation(int id, bool once, float delay, int times) {
    if (!once) {
        startAnimation(id);
        return;
    }
    if (!sprite_) return;
    auto* animate = static_cast<platform::FiniteTimeAction*>(makeAnimate(id, delay > 0 ? delay : kFrameSeconds));
    if (!animate) {
        PLATFORM_LOG_WARN("SpriteChara: character %d has no animation %d", charaId_, id);
        return;
    }
    // A one-shot over a one-shot still returns to the animation that played before both.
    if (!heldByOneShot_) resumeAnim_ = currentAnim_;
    heldByOneShot_ = true;
    if (animAction_) sprite_->stopAction(animAction_.get());
    // The delay is per frame, so two rounds of four frames at 0.1 seconds last 0.8 seconds.
    platform::FiniteTimeAction* played =
        times > 1 ? static_cast<platform::FiniteTimeAction*>(platform::Repeat::create(animate, static_cast<unsigned>(times)))
                  : animate;
    // The callback is part of the sprite's own sequence, so stopping that action also cancels the
    // resume.
    animAction_ = sprite_->runAction(
        platform::Sequence::create({played, platform::CallFunc::create([this] { resumeAnimationCallback(); })}));
    currentAnim_ = id;
}

void SpriteChara::resumeAnimationCallback() {
    heldByOneShot_ = false;
    // The finishing sequence ends by itself; it must not be stopped from inside its own step.
    animAction_ = nullptr;
    // Copied first because the fields are reset before the restart. If nothing played before the
    // one-shot it is -1, and no loop starts.
    const int resume = resumeAnim_;
    currentAnim_ = -1;
    resumeAnim_ = -1;
    if (resume >= 0) startAnimation(resume);
}

// Clears both places where actions run: the sprite for animation, the node for walking. A stopped
// one-shot never reaches its callback, so the hold has to be lifted here or wandering would stay
// paused.
void SpriteChara::stopAnimation() {
    if (sprite_) sprite_->stopAllActions();
    stopAllActions();
    animAction_ = nullptr;
    currentAnim_ = -1;
    heldByOneShot_ = false;
}

// The stop happens even if the id or frame turns out invalid. The frame counts in playing order,
// so frame 1 of animation 0 is the sheet's leftmost cell.
void SpriteChara::changeAnimation(int id, int frame) {
    stopAnimation();
    auto it = frames_.find(id);
    if (!sprite_ || it == frames_.end() || frame < 0 || frame >= static_cast<int>(it->second.size())) return;
    sprite_->setDisplayFrame(it->second[static_cast<std::size_t>(frame)].get());
}

// Place the character first, as later moves do not shift the rectangle. At (100, 60), arguments 2,
// 1, 0, 3 give x from 36 to 132 and y from 60 to 156. The last line overrides an earlier
// setCanMove().
void SpriteChara::setMoveArea(int minX, int maxX, int minY, int maxY) {
    const platform::Point position = getPosition();
    moveArea_ = platform::Rect(position.x - static_cast<float>(minX * kCellSize),
                               position.y - static_cast<float>(minY * kCellSize),
                               static_cast<float>((minX + maxX) * kCellSize),
                               static_cast<float>((minY + maxY) * kCellSize));
    canMove_ = minX != 0 || maxX != 0 || minY != 0 || maxY != 0;
}

void SpriteChara::update(float dt) {
    platform::Node::update(dt);
    // Time spent held is not counted, but what had gathered before is kept.
    if (!canMove_ || heldByOneShot_) return;
    elapsed_ += dt;
    if (elapsed_ < interval_) return;
    // Starts from zero and drops any overshoot, so a long frame causes one step, not several.
    elapsed_ = 0;
    wander();
}

void SpriteChara::wander() {
    const int direction = util::Random::indexOf(util::Random::drawUnit(), 4);
    const platform::Point target = getPosition() + kDirections[direction] * static_cast<float>(kCellSize);
    // A refused step still uses up the draw and the interval, and leaves the animation as it was.
    if (!moveArea_.containsPoint(target)) return;
    stopActionByTag(kMoveActionTag);
    platform::Action* move = platform::MoveTo::create(kStepSeconds, target);
    move->setTag(kMoveActionTag);
    runAction(move);
    // kDirections follows the sheet's row order, so the direction index is also the walk
    // animation's id; reordering one breaks the other. The loop goes on after the one-second move
    // ends.
    startAnimation(direction);
}

void SpriteChara::setEnabled(bool enabled) {
    if (button_) button_->setEnabled(enabled);
}

// The new icon is made before the old one is removed, so a failed creation leaves the present
// balloon up. In the 40-point box it sits at (20, 40), top centre.
void SpriteChara::setupEmotion(int emoId, bool loop) {
    myui::EmotionIcon* icon = myui::EmotionIcon::create(emoId);
    if (!icon) return;
    if (emotion_) emotion_->removeFromParent();
    icon->setPosition(platform::Point(getContentSize().width * 0.5f, getContentSize().height));
    icon->setScale(kEmotionScale);
    if (loop) icon->setAnim("loop");
    addChild(icon, 1);
    emotion_ = icon;
}

// The cast holds because setupEmotion() is the only place that sets emotion_.
myui::EmotionIcon* SpriteChara::getEmotion() const { return static_cast<myui::EmotionIcon*>(emotion_.get()); }

void SpriteChara::onTap() {
    // A listener may remove the character during the event; this reference keeps it alive until
    // the call returns.
    platform::RefPtr<SpriteChara> keep(this);
    myui::playSelectSound();
    myui::postWidgetEvent(kTapEvent, this);
}

void SpriteChara::onEnter() {
    platform::Node::onEnter();
    scheduleUpdate();
}

// Actions stop before the sprite is let go, which also drops a pending one-shot callback that
// points to this object. The button stays, and entering again does not reload the sheet.
void SpriteChara::onExit() {
    unscheduleUpdate();
    // The sheet and its frames go with the character leaving the screen.
    if (sprite_) {
        sprite_->stopAllActions();
        sprite_->removeFromParent();
        sprite_ = nullptr;
    }
    animAction_ = nullptr;
    frames_.clear();
    platform::Node::onExit();
}

}  // namespace model
