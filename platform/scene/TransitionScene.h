#pragma once

#include "platform/base/RefPtr.h"
#include "platform/scene/Scene.h"

namespace platform {

/// \brief A scene that stands between an outgoing and an incoming scene for a while.
///
/// Life cycle: when the transition starts, the outgoing scene gets exit-transition-did-start and
/// the incoming scene enters. When its time is up, the outgoing scene exits and is cleaned up,
/// the incoming scene becomes the running scene and gets enter-transition-did-finish. Both scenes
/// stay alive and running in between; touches are ignored meanwhile.
class TransitionScene : public Scene {
public:
    const char* getKindName() const override { return "TransitionScene"; }

    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }
    /// 0 at the start, 1 at the end.
    float getProgress() const;
    bool isFinished() const { return finished_; }
    /// The scene to draw now.
    virtual Scene* getShownScene() const;

    /// Director bookkeeping: takes the outgoing scene at the start.
    void start(Scene* outgoing);
    /// Director bookkeeping: advances the time; true once it is up.
    bool advance(float dt);
    /// Director bookkeeping: ends the outgoing scene and hands back the incoming one.
    RefPtr<Scene> finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    TransitionScene(float duration, Scene* inScene);
    /// Called whenever the time moves.
    virtual void updateProgress(float progress);

private:
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_;
    double elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace platform
