/*
 * Keeps a particle emitter's running state as a node. Entering the scene schedules updates, which
 * add up elapsed time until a finite duration stops the emitter.
 */
#include "platform/scene/ParticleSystem.h"

#include <cstdio>

namespace platform {

ParticleSystem::ParticleSystem(std::string file, float duration) : file_(std::move(file)), duration_(duration) {
    setAnchorPoint(Point(0.5f, 0.5f));
}

ParticleSystem* ParticleSystem::create(const std::string& file, float duration) {
    auto* p = new ParticleSystem(file, duration);
    p->autorelease();
    return p;
}

std::string ParticleSystem::getDescription() const {
    std::string d = "file=\"" + file_ + "\"";
    d += active_ ? " active" : " stopped";
    return d;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
}

void ParticleSystem::stopSystem() { active_ = false; }

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    // A negative duration never finishes, and a zero duration stops on the first update.
    if (!active_ || duration_ < 0) return;
    elapsed_ += dt;
    if (elapsed_ < duration_) return;
    active_ = false;
    // Comes last, since removal may release the final reference to this node.
    if (autoRemove_) removeFromParentAndCleanup(true);
}

}  // namespace platform
