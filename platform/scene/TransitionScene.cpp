/*
 * Keeps two scenes going for a set time, in the order start, onEnter, advance per frame, finish.
 * start must come before onEnter, or the outgoing scene misses its exit notice. finish sets
 * finished_, which tells onExit and cleanup to leave the incoming scene alone because it has been
 * handed on.
 */
#include "platform/scene/TransitionScene.h"

#include <algorithm>

namespace platform {

TransitionScene::TransitionScene(float duration, Scene* inScene)
    : inScene_(inScene), duration_(std::max(0.0f, duration)) {}

float TransitionScene::getProgress() const {
    // A zero duration counts as complete, which also avoids dividing by zero.
    if (duration_ <= 0) return 1;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

Scene* TransitionScene::getShownScene() const { return getProgress() < 0.5f && outScene_ ? outScene_.get() : inScene_.get(); }

void TransitionScene::start(Scene* outgoing) { outScene_ = outgoing; }

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (outScene_) outScene_->onExitTransitionDidStart();
    if (inScene_ && !inScene_->isRunning()) inScene_->onEnter();
    updateProgress(0);
}

bool TransitionScene::advance(float dt) {
    if (finished_) return true;
    elapsed_ += dt;
    updateProgress(getProgress());
    // Reports that time is up but leaves finished_ to finish.
    return elapsed_ >= duration_;
}

RefPtr<Scene> TransitionScene::finish() {
    finished_ = true;
    // The local reference keeps the outgoing scene alive through onExit and cleanup.
    if (RefPtr<Scene> out = std::move(outScene_)) {
        if (out->isRunning()) out->onExit();
        out->cleanup();
    }
    return inScene_;
}

void TransitionScene::onExit() {
    Scene::onExit();
    // Replaced before its end: neither scene goes on running.
    if (!finished_) {
        if (outScene_ && outScene_->isRunning()) outScene_->onExit();
        if (inScene_ && inScene_->isRunning()) inScene_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (!finished_) {
        if (outScene_) outScene_->cleanup();
        if (inScene_) inScene_->cleanup();
        outScene_.reset();
        inScene_.reset();
    }
}

void TransitionScene::updateProgress(float) {}

}  // namespace platform
