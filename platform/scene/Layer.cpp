/*
 * Ties a node's life cycle to the touch dispatcher. Enabling touch on a layer that is not running
 * only records the wish; onEnter then registers it, and onExit takes it out again. Priority and
 * swallow changes are stored and also passed to a live registration. The touch handlers here
 * decline or ignore touches until a subclass overrides them.
 */
#include "platform/scene/Layer.h"

#include "platform/app/Director.h"

namespace platform {

namespace {
TouchDispatcher& dispatcher() { return Director::getInstance().getTouchDispatcher(); }
}  // namespace

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    // The window size is read once, at construction.
    setContentSize(Director::getInstance().getWinSize());
}

Layer* Layer::create() {
    auto* l = new Layer();
    l->autorelease();
    return l;
}

void Layer::setTouchEnabled(bool enabled) {
    // Keeps a repeated call from registering or unregistering a second time.
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // Asks the dispatcher rather than touchEnabled_, since an enabled layer that is not running
    // has no registration to change.
    if (isTouchRegistered()) dispatcher().setPriority(priority, this);
}

void Layer::setSwallowsTouches(bool swallows) {
    swallowsTouches_ = swallows;
    if (isTouchRegistered()) dispatcher().setSwallowsTouches(swallows, this);
}

bool Layer::isTouchRegistered() const { return dispatcher().isRegistered(this); }

void Layer::registerWithTouchDispatcher() { dispatcher().addTargetedDelegate(this, touchPriority_, swallowsTouches_); }

void Layer::unregisterWithTouchDispatcher() { dispatcher().removeDelegate(this); }

bool Layer::onTouchBegan(Touch*) { return false; }
void Layer::onTouchMoved(Touch*) {}
void Layer::onTouchEnded(Touch*) {}
void Layer::onTouchCancelled(Touch*) {}

void Layer::onEnter() {
    // Before the children enter: they register later, so at equal priority they are asked first,
    // as a layer drawn over its parent should be.
    if (touchEnabled_) registerWithTouchDispatcher();
    Node::onEnter();
}

void Layer::onExit() {
    // Leaves the dispatcher before the children's onExit hooks run.
    if (touchEnabled_) unregisterWithTouchDispatcher();
    Node::onExit();
}

}  // namespace platform
