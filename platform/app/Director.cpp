#include "platform/app/Director.h"

#include "platform/app/DrawHook.h"
#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"

namespace platform {

Director& Director::getInstance() {
    // Never destroyed: nodes reach the director from their destructors until the process ends.
    static Director* director = new Director();
    return *director;
}

void Director::setView(View* view) { view_ = view; }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(320, 480); }

Size Director::getVisibleSize() const { return getWinSize(); }

Point Director::getVisibleOrigin() const { return Point(); }

void Director::setContentScaleFactor(float factor) {
    if (factor > 0) contentScaleFactor_ = factor;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) animationInterval_ = seconds;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    next_ = scene;
}

void Director::replaceScene(Scene* scene) {
    if (scene && !replacesItself(scene)) next_ = scene;
}

Scene* Director::settledScene() const {
    auto* t = dyncast<TransitionScene>(running_.get());
    return t && !t->isFinished() ? t->getInScene() : running_.get();
}

bool Director::replacesItself(Scene* scene) const {
    // The scene that is (or is becoming) the running one would be exited and cleaned up under
    // its own feet, and then stay on without updates or touches: such a replace is a no-op.
    Scene* settled = settledScene();
    if (!settled) return false;
    auto* t = dyncast<TransitionScene>(scene);
    return scene == running_.get() || scene == settled || (t && t->getInScene() == settled);
}

bool Director::isTransitionRunning() const {
    auto* t = dyncast<TransitionScene>(running_.get());
    return t && !t->isFinished();
}

void Director::applySceneSwitch() {
    if (RefPtr<Scene> next = std::move(next_); next && !replacesItself(next.get())) {
        next_ = nullptr;
        RefPtr<Scene> previous = running_;
        auto* transition = dyncast<TransitionScene>(next.get());
        if (transition) {
            // The outgoing scene keeps running under the transition until it ends.
            transition->start(previous.get());
            running_ = next;
            touchDispatcher_.setDispatchEvents(false);
            transition->onEnter();
        } else {
            if (previous) {
                previous->onExitTransitionDidStart();
                previous->onExit();
                previous->cleanup();
            }
            running_ = next;
            // A fade cut short by this replace had turned touches off.
            touchDispatcher_.setDispatchEvents(true);
            next->onEnter();
            next->onEnterTransitionDidFinish();
        }
        // A transition replaced before its end is dropped with both of its scenes.
        if (auto* old = dyncast<TransitionScene>(previous.get()); old && !old->isFinished() && transition) {
            old->onExit();
            old->cleanup();
        }
    }
    auto* transition = dyncast<TransitionScene>(running_.get());
    if (!transition || transition->isFinished()) return;
    if (!transition->advance(dt_)) return;
    RefPtr<TransitionScene> ending(transition);
    RefPtr<Scene> incoming = ending->finish();
    running_ = incoming;
    ending->onExit();
    ending->cleanup();
    touchDispatcher_.setDispatchEvents(true);
    if (incoming) incoming->onEnterTransitionDidFinish();
}

void Director::step(float dt) {
    if (!animating_) return;
    if (dt < 0) dt = 0;
    dt_ = dt;
    ++frames_;
    scheduler_.beginFrame();
    applySceneSwitch();
    scheduler_.runMainThreadTasks();
    actionManager_.update(dt);
    scheduler_.runUpdates(dt);
    scheduler_.runOnceCalls();
    if (drawHook_) drawHook_->draw(running_.get());
    AutoreleasePool::shared().drain();
}

void Director::reset() {
    next_ = nullptr;
    if (RefPtr<Scene> scene = std::move(running_)) {
        running_ = nullptr;
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
    actionManager_.removeAllActions();
    touchDispatcher_.setDispatchEvents(false);
    touchDispatcher_.removeAllDelegates();
    touchDispatcher_.setDispatchEvents(true);
    AutoreleasePool::shared().drain();
    scheduler_.clear();
    contentScaleFactor_ = 1;
    animationInterval_ = 1.0 / 60;
    displayStats_ = false;
    animating_ = true;
    frames_ = 0;
    dt_ = 0;
    drawHook_ = nullptr;
}

}  // namespace platform
