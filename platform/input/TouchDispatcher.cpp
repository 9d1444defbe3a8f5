/*
 * Keeps a sorted list of delegates and a map of live touches, and routes host input between them.
 * A began touch is stored and offered down the list, and the delegates that claim it are noted in
 * their handlers. Moves, ends and cancels look the touch up by id and go to those claimers.
 * Delegates may change the list while being called, so dispatch walks a copy of it whose handlers
 * are shared, and a removed flag tells the walk to skip a handler.
 */
#include "platform/input/TouchDispatcher.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/input/TouchDelegate.h"

namespace platform {

TouchDispatcher::HandlerPtr TouchDispatcher::find(const TouchDelegate* delegate) const {
    for (const HandlerPtr& h : handlers_)
        if (h->delegate == delegate) return h;
    return nullptr;
}

// Among equal priorities the higher order number goes first: priorities 0, 0, -1 added in that
// order are asked third, second, first.
void TouchDispatcher::sort() {
    std::stable_sort(handlers_.begin(), handlers_.end(), [](const HandlerPtr& a, const HandlerPtr& b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->order > b->order;
    });
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    if (HandlerPtr h = find(delegate)) {
        h->swallows = swallowsTouches;
        // Does nothing when the priority is unchanged, so registering again with the same one
        // keeps the delegate's place.
        setPriority(priority, delegate);
        return;
    }
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->holder = dynamic_cast<Ref*>(delegate);
    if (!h->holder) PLATFORM_LOG_WARN("touch delegate is not a platform object; it is not retained");
    h->priority = priority;
    h->swallows = swallowsTouches;
    h->order = nextOrder_++;
    handlers_.push_back(std::move(h));
    sort();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [delegate](const HandlerPtr& h) { return h->delegate == delegate; });
    if (it == handlers_.end()) return;
    // Keeps the handler alive past the erase, because a dispatch under way may hold it in its copy
    // and must see the removed flag.
    HandlerPtr h = *it;
    handlers_.erase(it);
    h->removed = true;
    h->claimed.clear();
    h->holder.reset();
}

void TouchDispatcher::removeAllDelegates() {
    // The list is emptied before any delegate is released, so code run by a release finds nobody
    // registered.
    std::vector<HandlerPtr> all = std::move(handlers_);
    handlers_.clear();
    for (HandlerPtr& h : all) {
        h->removed = true;
        h->claimed.clear();
        h->holder.reset();
    }
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const { return find(delegate) != nullptr; }

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    HandlerPtr h = find(delegate);
    if (!h || h->priority == priority) return;
    h->priority = priority;
    // Joins its new priority group as the newest member.
    h->order = nextOrder_++;
    sort();
}

int TouchDispatcher::getPriority(const TouchDelegate* delegate) const {
    HandlerPtr h = find(delegate);
    return h ? h->priority : 0;
}

void TouchDispatcher::setSwallowsTouches(bool swallows, TouchDelegate* delegate) {
    if (HandlerPtr h = find(delegate)) h->swallows = swallows;
}

bool TouchDispatcher::isSwallowsTouches(const TouchDelegate* delegate) const {
    HandlerPtr h = find(delegate);
    return h && h->swallows;
}

std::vector<TouchDelegate*> TouchDispatcher::getDelegatesInOrder() const {
    std::vector<TouchDelegate*> out;
    out.reserve(handlers_.size());
    for (const HandlerPtr& h : handlers_) out.push_back(h->delegate);
    return out;
}

void TouchDispatcher::setDispatchEvents(bool on) {
    if (dispatchEvents_ == on) return;
    // Set before the cancellations below, so a touch begun from one of their callbacks is ignored.
    dispatchEvents_ = on;
    if (on) return;
    // The ids are copied because callbacks may change the map, and sorted because the map has no
    // fixed order.
    std::vector<int> ids;
    for (auto& [id, touch] : touches_) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        auto it = touches_.find(id);
        // An earlier callback may already have finished this touch.
        if (it == touches_.end()) continue;
        RefPtr<Touch> touch = it->second;
        touches_.erase(it);
        dispatchFollowing(touch.get(), Phase::Cancelled);
        // A swallowing claimer stops the delivery early, so later claimers may still hold the raw
        // pointer; it is dropped before the touch can be freed.
        for (HandlerPtr& h : handlers_) std::erase(h->claimed, touch.get());
    }
}

Touch* TouchDispatcher::getTouch(int id) const {
    auto it = touches_.find(id);
    return it == touches_.end() ? nullptr : it->second.get();
}

void TouchDispatcher::dispatchBegan(Touch* touch) {
    // Copies the pointers, not the handlers: delegates added during the walk are not asked, while
    // removals and new swallow flags are seen.
    const std::vector<HandlerPtr> snapshot = handlers_;
    for (const HandlerPtr& h : snapshot) {
        if (h->removed) continue;
        // Holds the delegate through its own call, since unregistering itself there resets the
        // holder.
        RefPtr<Ref> keep = h->holder;
        const bool claimed = h->delegate->onTouchBegan(touch);
        if (!claimed) continue;
        // A delegate that unregistered itself in the call gets no claim, yet its swallowing below
        // still counts.
        if (!h->removed) h->claimed.push_back(touch);
        if (h->swallows) break;
    }
}

void TouchDispatcher::dispatchFollowing(Touch* touch, Phase phase) {
    const std::vector<HandlerPtr> snapshot = handlers_;
    for (const HandlerPtr& h : snapshot) {
        if (h->removed) continue;
        auto it = std::find(h->claimed.begin(), h->claimed.end(), touch);
        if (it == h->claimed.end()) continue;
        // Erased before the call, because the callback may change the claim list and leave the
        // iterator invalid.
        if (phase != Phase::Moved) h->claimed.erase(it);
        RefPtr<Ref> keep = h->holder;
        switch (phase) {
            case Phase::Moved: h->delegate->onTouchMoved(touch); break;
            case Phase::Ended: h->delegate->onTouchEnded(touch); break;
            case Phase::Cancelled: h->delegate->onTouchCancelled(touch); break;
        }
        if (h->swallows) break;
    }
}

void TouchDispatcher::notifyFeed(FeedPhase phase, const std::vector<int>& ids, const std::vector<Point>& points) {
    if (!feedObserver_) return;
    // Ids without a point, or points without an id, are ignored.
    const std::size_t n = std::min(ids.size(), points.size());
    for (std::size_t i = 0; i < n; ++i) feedObserver_(phase, ids[i], points[i]);
}

void TouchDispatcher::touchesBegan(const std::vector<int>& ids, const std::vector<Point>& points) {
    notifyFeed(FeedPhase::Began, ids, points);
    // The observer above has heard the touch even when dispatch is off. No touch is stored then,
    // so its later moves and end find nothing.
    if (!dispatchEvents_) return;
    const std::size_t n = std::min(ids.size(), points.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A repeated id means the host lost the end of the previous touch.
        // Not through the public entry: the observer heard only the began.
        if (touches_.count(ids[i])) finishTouches({ids[i]}, {points[i]}, Phase::Cancelled);
        // Held here as well as in the map, so the touch survives a callback that ends it.
        RefPtr<Touch> touch(Touch::create(ids[i], points[i]));
        touches_[ids[i]] = touch;
        dispatchBegan(touch.get());
    }
}

void TouchDispatcher::touchesMoved(const std::vector<int>& ids, const std::vector<Point>& points) {
    notifyFeed(FeedPhase::Moved, ids, points);
    const std::size_t n = std::min(ids.size(), points.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto it = touches_.find(ids[i]);
        if (it == touches_.end()) continue;
        RefPtr<Touch> touch = it->second;
        touch->moveTo(points[i]);
        dispatchFollowing(touch.get(), Phase::Moved);
    }
}

void TouchDispatcher::touchesEnded(const std::vector<int>& ids, const std::vector<Point>& points) {
    notifyFeed(FeedPhase::Ended, ids, points);
    finishTouches(ids, points, Phase::Ended);
}

void TouchDispatcher::touchesCancelled(const std::vector<int>& ids, const std::vector<Point>& points) {
    notifyFeed(FeedPhase::Cancelled, ids, points);
    finishTouches(ids, points, Phase::Cancelled);
}

void TouchDispatcher::finishTouches(const std::vector<int>& ids, const std::vector<Point>& points, Phase phase) {
    const std::size_t n = std::min(ids.size(), points.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto it = touches_.find(ids[i]);
        if (it == touches_.end()) continue;
        RefPtr<Touch> touch = it->second;
        // Out of the map before the delivery, so a callback that ends the same id again finds
        // nothing and cannot deliver twice.
        touches_.erase(it);
        // The final point counts as a move, so the delta seen in the last callback covers the last
        // step.
        touch->moveTo(points[i]);
        dispatchFollowing(touch.get(), phase);
        for (HandlerPtr& h : handlers_) std::erase(h->claimed, touch.get());
    }
}

}  // namespace platform
