/*
 * Implements the scene tree: sorted children, transforms, inherited opacity and colour, and the
 * enter and exit life cycle. A parent owns its children by counted references, while parent_ is a
 * plain back pointer. Adding to a running parent sends the enter notices at once; removal sends
 * the exit notices and then, if asked, cleans up. Updates and actions live in the director's
 * scheduler and action manager, which are paused and resumed for a node as it exits and enters.
 * Loops that call hooks walk a copy of the child list, since a hook may change the tree.
 */
#include "platform/scene/Node.h"

#include <algorithm>

#include "platform/actions/Action.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/input/Touch.h"
#include "platform/scene/NodeAttachment.h"

namespace platform {

namespace {
// One counter for all nodes, raised at each addition or re-ordering; among equal z-orders the
// larger value is drawn later.
std::uint64_t gArrival = 0;

Scheduler& scheduler() { return Director::getInstance().getScheduler(); }
ActionManager& actions() { return Director::getInstance().getActionManager(); }
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Subclass parts are already destroyed at this point, so the attachment can use the pointer
    // only as a plain Node.
    if (auto* attachment = dynamic_cast<NodeAttachment*>(userObject_.get())) attachment->detachFromNode(this);
    // Actions retain their node, so none are left here; updates and one-shot calls are not owned.
    scheduler().unscheduleAllForTarget(this);
    // Children that are referenced elsewhere outlive this node and must not point back at it.
    for (auto& child : children_) child->parent_ = nullptr;
}

void Node::setUserObject(Ref* object) {
    if (object == userObject_.get()) return;
    // The old object is kept alive here until it has been told, and the new one is in place by
    // then, so a detach handler that reads the user object sees the new one.
    RefPtr<Ref> old = std::move(userObject_);
    userObject_ = object;
    if (auto* attachment = dynamic_cast<NodeAttachment*>(old.get())) attachment->detachFromNode(this);
}

Node* Node::create() {
    auto* n = new Node();
    n->autorelease();
    return n;
}

// The walk starts at the node itself, so a node counts as its own ancestor; this is how addChild
// refuses to add a node to itself.
bool Node::isAncestorOf(const Node* node) const {
    for (const Node* p = node; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

void Node::insertChild(Node* child) {
    // Finds the first child that sorts after the new one: with z-orders 0, 0, 5 a newcomer at 0
    // goes to index 2. The list must already be sorted, and the child's zOrder_ and arrival_ must
    // be set before the call.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child,
                                [](const Node* c, const RefPtr<Node>& other) {
                                    if (c->zOrder_ != other->zOrder_) return c->zOrder_ < other->zOrder_;
                                    return c->arrival_ < other->arrival_;
                                });
    children_.insert(pos, RefPtr<Node>(child));
}

// The null tests only protect the reads of the child's fields; the three-argument overload reports
// and rejects a null child.
void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    // Each assertion is followed by a plain test, so a bad call leaves the tree unchanged even
    // where an assertion does not stop the program.
    PLATFORM_ASSERT(child != nullptr, "addChild: null child");
    if (!child) return;
    PLATFORM_ASSERT(child->parent_ == nullptr, "addChild: child already has a parent");
    if (child->parent_) return;
    PLATFORM_ASSERT(!child->isAncestorOf(this), "addChild: a node cannot be its own descendant");
    if (child->isAncestorOf(this)) return;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = ++gArrival;
    child->parent_ = this;
    insertChild(child);
    // The child is linked before its hooks run, so they can already reach their parent and
    // siblings.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // Erasing the list entry may drop the last reference, and the hooks below may do so too.
    RefPtr<Node> keep(child);
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // onExit may already have moved the child elsewhere.
    if (child->parent_ != this) return;
    child->parent_ = nullptr;
    // Searched only now because the hooks may have changed the list and moved its entries.
    auto it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Node>> children = children_;
    // removeChild skips a child that a hook has meanwhile moved to another parent.
    for (auto& child : children) removeChild(child.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // The list is in draw order, so among equal tags the one drawn first is returned.
    for (auto& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    // Holds the child while it is out of the list.
    RefPtr<Node> keep(child);
    auto it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    // Changed only after the erase, because insertChild relies on the remaining entries being
    // sorted. Even an unchanged z-order moves the child to the end of its equals.
    child->zOrder_ = zOrder;
    // A re-ordered child goes last among its new equals.
    child->arrival_ = ++gArrival;
    insertChild(child);
}

void Node::setZOrder(int zOrder) {
    if (parent_)
        parent_->reorderChild(this, zOrder);
    else
        zOrder_ = zOrder;
}

void Node::setPosition(const Point& position) { position_ = position; }

void Node::setAnchorPoint(const Point& anchor) { anchor_ = anchor; }

Point Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

// A point is first shifted so the anchor is the origin, then scaled, rotated and moved into place.
// With size 100 by 50, anchor (0.5, 0.5), position (200, 100) and scale 2, the corner (0, 0) goes
// to (-50, -25), then (-100, -50), then (100, 50). When the anchor is ignored, its offset is added
// to the position, so the unscaled, unrotated corner lands on the position itself.
AffineTransform Node::getNodeToParentTransform() const {
    const Point ap = getAnchorPointInPoints();
    const Point origin = ignoreAnchorForPosition_ ? position_ + ap : position_;
    AffineTransform m = AffineTransform::translation(origin.x, origin.y);
    if (rotation_ != 0) m = m.concat(AffineTransform::rotationClockwise(rotation_));
    if (scaleX_ != 1 || scaleY_ != 1) m = m.concat(AffineTransform::scale(scaleX_, scaleY_));
    if (ap.x != 0 || ap.y != 0) m = m.concat(AffineTransform::translation(-ap.x, -ap.y));
    return m;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform m = getNodeToParentTransform();
    // Each ancestor's transform goes on the outside, so the node's own is applied first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform().concat(m);
    return m;
}

Point Node::convertToWorldSpace(const Point& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Point Node::convertToNodeSpace(const Point& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    // With size 100 by 50 and anchor (0.5, 0.5), the point (0, 0) given here means (50, 25) in
    // node space.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Point(), contentSize_));
}

bool Node::getClippingRect(Rect&) const { return false; }

std::uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    // The walk stops at the first ancestor that does not cascade, even if others above it do.
    // Opacity 128 under a cascading parent of 128 gives 128 * 128 / 255 = 64; the product needs
    // more than eight bits, hence the unsigned value.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) value = value * p->opacity_ / 255;
    return static_cast<std::uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    // Follows the same stopping rule as the opacity, channel by channel.
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their hooks is entered by
    // addChild; the running_ test in the loop then skips children already entered.
    running_ = true;
    resumeSchedulerAndActions();
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    enterFinished_ = true;
    std::vector<RefPtr<Node>> children = children_;
    // A child added to this running node has had its notice already.
    for (auto& child : children)
        if (child->parent_ == this && !child->enterFinished_) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so that a child added by one of their hooks is not entered
    // under a parent that is leaving.
    running_ = false;
    enterFinished_ = false;
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children)
        if (child->parent_ == this && child->running_) child->onExit();
}

// Covers the whole subtree but leaves the tree itself linked, so the nodes can still be used
// afterwards.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children) child->cleanup();
}

void Node::update(float) {}

// On a node that is not running the update is scheduled paused, and onEnter resumes it.
void Node::scheduleUpdateWithPriority(int priority) { scheduler().scheduleUpdate(this, priority, !running_); }

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

bool Node::isUpdateScheduled() const { return scheduler().isUpdateScheduled(this); }

void Node::scheduleOnce(std::function<void()> callback) { scheduler().scheduleOnce(this, std::move(callback)); }

void Node::unscheduleAllSelectors() { scheduler().unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// May be called before the node is running: the action is then added paused and starts when
// onEnter resumes it.
Action* Node::runAction(Action* action) {
    PLATFORM_ASSERT(action != nullptr, "runAction: null action");
    if (!action) return nullptr;
    // A node paused by hand keeps new actions paused too.
    actions().addAction(action, this, !running_ || scheduler().isTargetPaused(this));
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // An action that belongs to another node is left alone.
    if (action && action->getOriginalTarget() == this) actions().removeAction(action);
}

void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const { return actions().numberOfRunningActionsInTarget(this); }

}  // namespace platform
