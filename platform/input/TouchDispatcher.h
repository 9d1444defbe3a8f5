#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/input/Touch.h"

namespace platform {

class TouchDelegate;

/// \brief Hands touches to registered delegates: lowest priority number first, the newest first among
/// equal priorities.
///
/// A delegate that returns true from `onTouchBegan` claims the touch; if it swallows, no later
/// delegate is asked. Moves, ends and cancels go to the claimers only, in the same order, and stop
/// at a claimer that swallows. Swallow flags are read when used, so a delegate may change its own
/// in `onTouchBegan`. Delegates may register, unregister or change priority during dispatch: the
/// touch being dispatched goes on with the delegates asked before the change, minus removed ones.
class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    /// Registers `delegate` (a `Ref`); registering again only updates priority and swallowing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TouchDelegate* delegate) const;
    void setPriority(int priority, TouchDelegate* delegate);
    /// The delegate's priority, or 0 when it is not registered.
    int getPriority(const TouchDelegate* delegate) const;
    void setSwallowsTouches(bool swallows, TouchDelegate* delegate);
    bool isSwallowsTouches(const TouchDelegate* delegate) const;
    /// Registered delegates in the order they are asked.
    std::vector<TouchDelegate*> getDelegatesInOrder() const;
    std::size_t getDelegateCount() const { return handlers_.size(); }

    /// Turning dispatch off cancels every claimed touch and ignores new ones (during transitions).
    void setDispatchEvents(bool on);
    bool isDispatchEvents() const { return dispatchEvents_; }

    /// Host input, in world (design) points; `ids` and `points` pair up.
    void touchesBegan(const std::vector<int>& ids, const std::vector<Point>& points);
    void touchesMoved(const std::vector<int>& ids, const std::vector<Point>& points);
    void touchesEnded(const std::vector<int>& ids, const std::vector<Point>& points);
    void touchesCancelled(const std::vector<int>& ids, const std::vector<Point>& points);
    void touchBegan(int id, const Point& p) { touchesBegan({id}, {p}); }
    void touchMoved(int id, const Point& p) { touchesMoved({id}, {p}); }
    void touchEnded(int id, const Point& p) { touchesEnded({id}, {p}); }
    void touchCancelled(int id, const Point& p) { touchesCancelled({id}, {p}); }

    /// Hears every touch the host feeds in, before it is dispatched (also ignored ones), so a
    /// session can be recorded and fed in again.
    enum class FeedPhase { Began, Moved, Ended, Cancelled };
    using FeedObserver = std::function<void(FeedPhase phase, int id, const Point& at)>;
    void setFeedObserver(FeedObserver observer) { feedObserver_ = std::move(observer); }

    /// The live touch with `id`, or null.
    Touch* getTouch(int id) const;
    std::size_t getActiveTouchCount() const { return touches_.size(); }

private:
    struct Handler {
        TouchDelegate* delegate;
        RefPtr<Ref> holder;
        int priority;
        bool swallows;
        std::uint64_t order;
        bool removed = false;
        std::vector<Touch*> claimed;
    };
    enum class Phase { Moved, Ended, Cancelled };
    using HandlerPtr = std::shared_ptr<Handler>;

    HandlerPtr find(const TouchDelegate* delegate) const;
    void sort();
    void dispatchBegan(Touch* touch);
    void dispatchFollowing(Touch* touch, Phase phase);
    /// Ends or cancels the given touches: last delivery, then every claim on them is dropped.
    void finishTouches(const std::vector<int>& ids, const std::vector<Point>& points, Phase phase);
    void notifyFeed(FeedPhase phase, const std::vector<int>& ids, const std::vector<Point>& points);

    std::vector<HandlerPtr> handlers_;
    std::unordered_map<int, RefPtr<Touch>> touches_;
    std::uint64_t nextOrder_ = 0;
    bool dispatchEvents_ = true;
    FeedObserver feedObserver_;
};

}  // namespace platform
