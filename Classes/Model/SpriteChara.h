#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

namespace platform {
class Action;
class ControlButton;
class Sprite;
class SpriteFrame;
}  // namespace platform

namespace myui {
class EmotionIcon;
}

namespace model {

/// \brief A character standing on a map, cut from its walk sheet: walks in four directions, can
/// wander inside a rectangle and is tapped through a transparent 40-point button.
///
/// The node's anchor is the middle of its lower edge, so its position is where the character's
/// feet are. Taps post "se_start" with the select sound, then "SpriteChara::onTap" with the
/// character.
class SpriteChara : public platform::Node {
public:
    static constexpr int kCellSize = 32;
    static constexpr int kButtonSize = 40;
    static constexpr float kFrameSeconds = 0.2f;
    static constexpr float kStepSeconds = 1.0f;
    static constexpr const char* kTapEvent = "SpriteChara::onTap";
    /// Animations the battle screens play: standing ready, and fallen.
    static constexpr int kAnimBattle = 3;
    static constexpr int kAnimDead = 7;

    static SpriteChara* create();
    const char* getKindName() const override { return "SpriteChara"; }

    /// Loads the character's walk sheet and builds its animations; false (and a log line) when the
    /// character or its sheet is missing. Draws the wander interval, once, whatever happens after.
    bool init(int charaId);
    /// Cuts the sheet into animations 0-3 (and 4-7 when it is wider than three cells).
    void makeAnimFrame();

    /// Plays `id` forever; the animation already playing is left as it is.
    void startAnimation(int id);
    /// With `once`: plays `id` `times` times (once when `times` <= 0) at `delay` seconds per frame
    /// (0.2 when `delay` <= 0), holds the wandering meanwhile, then resumes the animation that
    /// played before.
    void startAnimation(int id, bool once, float delay, int times = 0);
    void resumeAnimationCallback();
    /// Stops the animation and every action, the walk included.
    void stopAnimation();
    /// Stops and shows one frame of an animation.
    void changeAnimation(int id, int frame);
    int getCurrentAnimation() const { return currentAnim_; }
    bool hasAnimation(int id) const { return frames_.count(id) != 0; }
    /// The cells of animation `id`, in playing order (empty when there is no such animation).
    std::vector<platform::Rect> getAnimationCells(int id) const;

    /// The wandering rectangle, from the current position: `minX` cells to the left, `maxX` to the
    /// right, `minY` below and `maxY` above. Wandering is on when any of them is non-zero.
    void setMoveArea(int minX, int maxX, int minY, int maxY);
    const platform::Rect& getMoveArea() const { return moveArea_; }
    void setCanMove(bool canMove) { canMove_ = canMove; }
    bool getCanMove() const { return canMove_; }
    float getMoveInterval() const { return interval_; }
    void setMoveInterval(float seconds) { interval_ = seconds; }

    int getCharaId() const { return charaId_; }
    int getObjectId() const { return objectId_; }
    void setObjectId(int id) { objectId_ = id; }
    int getMissionId() const { return missionId_; }
    void setMissionId(int id) { missionId_ = id; }
    const std::string& getMessageKey() const { return messageKey_; }
    void setMessageKey(const std::string& key) { messageKey_ = key; }
    bool getMissionClear() const { return missionClear_; }
    void setMissionClear(bool clear) { missionClear_ = clear; }
    /// A giver whose mission is still to be done.
    bool isMission() const { return missionId_ != 0 && !missionClear_; }

    void setEnabled(bool enabled);
    /// Shows an emotion balloon over the head, looping when `loop` is set.
    void setupEmotion(int emoId, bool loop);

    platform::Sprite* getSprite() const { return sprite_.get(); }
    platform::ControlButton* getButton() const { return button_.get(); }
    myui::EmotionIcon* getEmotion() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    SpriteChara() = default;

private:
    void onTap();
    /// One wandering step: a direction draw, then a move when the target is inside the rectangle.
    void wander();
    platform::Action* makeAnimate(int id, float delay) const;

    int charaId_ = 0;
    int objectId_ = 0;
    int missionId_ = 0;
    std::string messageKey_;
    bool missionClear_ = false;
    bool canMove_ = false;
    bool heldByOneShot_ = false;
    platform::RefPtr<platform::Sprite> sprite_;
    platform::RefPtr<platform::ControlButton> button_;
    std::map<int, std::vector<platform::RefPtr<platform::SpriteFrame>>> frames_;
    platform::RefPtr<platform::Action> animAction_;
    int currentAnim_ = -1;
    int resumeAnim_ = -1;
    platform::Rect moveArea_;
    float interval_ = 0;
    float elapsed_ = 0;
    platform::RefPtr<platform::Node> emotion_;
};

}  // namespace model
