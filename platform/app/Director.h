#pragma once

#include <cstdint>

#include "platform/actions/ActionManager.h"
#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/input/TouchDispatcher.h"
#include "platform/scheduler/Scheduler.h"

namespace platform {

class DrawHook;
class Scene;
class View;

/// \brief Owns the running scene and drives every frame through `step(dt)`.
///
/// Order of work inside one step (fixed; game rules depend on it):
///  1. scene switch: a pending run/replace is applied, then a running transition advances and,
///     when its time is up, finishes;
///  2. main-thread tasks (deliveries from other threads);
///  3. actions;
///  4. per-frame updates;
///  5. one-shot calls scheduled in an earlier frame;
///  6. the draw hook, if one is installed;
///  7. the autorelease pool is drained.
/// While the frame loop is stopped, `step` does nothing.
class Director {
public:
    static Director& getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void setView(View* view);
    View* getView() const { return view_.get(); }

    /// Design size (window size) in points; the frame size until a design resolution is set.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    float getContentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float factor);
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    /// The first scene; applied at the start of the next step.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next step (a later call wins). Replacing
    /// the running scene, or the scene a running fade leads to, by itself (also through a fade)
    /// does nothing.
    void replaceScene(Scene* scene);
    /// The running scene (a transition while one runs), or null.
    Scene* getRunningScene() const { return running_.get(); }
    /// The scene waiting to replace the running one, or null.
    Scene* getNextScene() const { return next_.get(); }
    bool isTransitionRunning() const;

    /// One frame of `dt` seconds.
    void step(float dt);
    std::uint64_t getTotalFrames() const { return frames_; }
    float getDeltaTime() const { return dt_; }

    void setDrawHook(DrawHook* hook) { drawHook_ = hook; }
    DrawHook* getDrawHook() const { return drawHook_; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher_; }

    /// Ends the running and pending scenes (exit and clean-up), forgets all scheduling, actions
    /// and touches, drains the pool and restores the defaults; the view is kept.
    void reset();

private:
    Director() = default;
    void applySceneSwitch();
    /// The running scene, or the incoming scene of a running transition.
    Scene* settledScene() const;
    bool replacesItself(Scene* scene) const;

    RefPtr<View> view_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    float contentScaleFactor_ = 1;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool animating_ = true;
    std::uint64_t frames_ = 0;
    float dt_ = 0;
    DrawHook* drawHook_ = nullptr;
    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
};

}  // namespace platform
