#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/AffineTransform.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

namespace platform {

class Action;
class Touch;

/// \brief Base of every visual object: a tree of children with z-order, tag and name, a transform
/// about the anchor point, visibility, opacity and colour, life-cycle hooks, actions and updates.
///
/// Children are kept sorted by z-order, ties in the order they were added; that order is both the
/// draw order and the order `getChildren()` reports. Plain nodes position their anchor point; nodes
/// that ignore the anchor for position (layers, scenes) position their lower-left corner, and still
/// rotate and scale about the anchor.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;

    /// The kind shown by tree dumps ("Node", "Sprite", "Label", ...).
    virtual const char* getKindName() const { return "Node"; }
    /// Kind-specific fields for tree dumps (label text, texture name, ...); empty by default.
    virtual std::string getDescription() const { return {}; }

    // Children.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    /// First child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    /// First child bound under `name`, or null (direct children only).
    Node* getChildByName(const std::string& name) const;
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// Moves `child` within this node's draw order.
    void reorderChild(Node* child, int zOrder);

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    /// The name a layout document bound the node under (empty when none).
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// Changes the z-order; the parent re-sorts its children.
    virtual void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }

    // Geometry.
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    /// Anchor as a fraction of the content size ((0, 0) lower-left, (1, 1) upper-right).
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchor_; }
    Point getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    /// Degrees, clockwise on screen.
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scale) { scaleX_ = scale; }
    virtual void setScaleY(float scale) { scaleY_ = scale; }
    /// The x scale (the uniform scale when both are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Point convertToWorldSpace(const Point& nodePoint) const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    /// As above, with node points measured from the anchor point.
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    /// The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    /// True with the world rectangle drawing of this subtree is cut to; false when not clipping.
    virtual bool getClippingRect(Rect& worldRect) const;

    // Appearance.
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    /// Opacity and colour after the cascade of every ancestor that passes its own on.
    std::uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    /// Any object the owner wants to keep with the node (retained). A `NodeAttachment` is told
    /// when the node lets go of it.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_.get(); }

    // Life cycle: the director and parents call these; overrides call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions and updates of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Updates.
    virtual void update(float dt);
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    /// Lower priorities update first; equal ones in the order they were scheduled.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    /// Runs `callback` once during the next frame (skipped if the node is cleaned up before).
    void scheduleOnce(std::function<void()> callback);
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

protected:
    Node();

private:
    void insertChild(Node* child);
    bool isAncestorOf(const Node* node) const;

    Point position_;
    Point anchor_;
    Size contentSize_;
    float rotation_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool enterFinished_ = false;  // enter-transition-did-finish received since the last enter
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    std::uint64_t arrival_ = 0;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    RefPtr<Ref> userObject_;
};

}  // namespace platform
