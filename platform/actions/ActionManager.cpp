/*
 * Keeps one element per node that has actions, found by node in `elements_` and stepped in the
 * order of `order_`. `update` steps a copy of each node's list, so call backs may add, stop or
 * remove actions meanwhile. During an update, removals only take actions out of the lists;
 * `compact` frees the emptied elements once the loop is over, and right after a removal at other
 * times.
 */
#include "platform/actions/ActionManager.h"

#include <algorithm>

#include "platform/actions/Action.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace platform {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = elements_.find(target);
    return it == elements_.end() ? nullptr : it->second.get();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->isRunning()) {
        PLATFORM_LOG_WARN("an action can run on one node at a time");
        return;
    }
    Element* e = find(target);
    if (!e) {
        auto owned = std::make_unique<Element>();
        owned->target = target;
        // `paused` counts only for a node's first action; a node already listed keeps its present
        // state.
        owned->paused = paused;
        e = owned.get();
        elements_.emplace(target, std::move(owned));
        order_.push_back(e);
    }
    e->actions.emplace_back(action);
    // An action stopped and run again by a call back is still in `scratch_` and running once more;
    // this mark is what keeps it from being stepped in the same update.
    if (updating_) fresh_.insert(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& e, std::size_t index) {
    // Holds the action through `stop`, since the list may have had the last reference. `e` must
    // not be used after `compact`, which may free it.
    RefPtr<Action> action = e.actions[index];
    e.actions.erase(e.actions.begin() + static_cast<std::ptrdiff_t>(index));
    if (action->isRunning()) action->stop();
    if (!updating_) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // `stop` clears the target but not the original one, so an action that was stopped directly
    // can still be found and taken off the list.
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i].get() == action) {
            removeAt(*e, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i]->getTag() == tag) {
            removeAt(*e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    // Taken out before any `stop`, so code called from there that changes this node's list does
    // not disturb the loop.
    std::vector<RefPtr<Action>> actions = std::move(e->actions);
    e->actions.clear();
    for (auto& a : actions)
        if (a->isRunning()) a->stop();
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    // Loops over a copy because each removal outside an update replaces `order_`.
    for (Element* e : std::vector<Element*>(order_)) removeAllActionsFromTarget(e->target.get());
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* e = find(target))
        for (auto& a : e->actions)
            if (a->getTag() == tag) return a.get();
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    return e ? e->actions.size() : 0;
}

std::vector<int> ActionManager::runningActionTags(const Node* target) const {
    std::vector<int> tags;
    if (Element* e = find(target))
        for (auto& a : e->actions) tags.push_back(a->getTag());
    return tags;
}

// Does nothing for a node without actions: the pause is not remembered for an action added later.
void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    // An `update` called from a call back returns at once.
    if (updating_) return;
    updating_ = true;
    // Elements are only erased by compact(), so these pointers stay valid during the loop.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Element* e = order_[i];
        if (e->paused || e->actions.empty()) continue;
        // The copy also holds a reference to each action until the node is done, even if a call
        // back removes it.
        scratch_.assign(e->actions.begin(), e->actions.end());
        for (RefPtr<Action>& action : scratch_) {
            // A call back that pauses the node holds back the rest of its actions in this frame.
            if (e->paused) break;
            // Stopped by an earlier call back of this frame, or run by one (on a later node).
            if (!action->isRunning() || fresh_.count(action.get())) continue;
            action->step(dt);
            if (action->isRunning() && action->isDone()) {
                // Searched afresh because call backs may have shifted the list during `step`. The
                // action leaves the list before `stop`, so it is no longer counted among the
                // node's actions by then.
                auto it = std::find(e->actions.begin(), e->actions.end(), action);
                if (it != e->actions.end()) e->actions.erase(it);
                action->stop();
            }
        }
        scratch_.clear();
    }
    updating_ = false;
    fresh_.clear();
    compact();
}

void ActionManager::compact() {
    // Most useful when no list ran empty: `order_` is then left as it is.
    if (std::none_of(order_.begin(), order_.end(), [](Element* e) { return e->actions.empty(); })) return;
    std::vector<Element*> kept;
    kept.reserve(order_.size());
    for (Element* e : order_) {
        if (!e->actions.empty()) {
            kept.push_back(e);
            continue;
        }
        // The pool drops the node's reference at the end of the frame: the caller may be one of
        // the node's own methods.
        e->target->retain();
        e->target->autorelease();
        // Destroys the element `e` points to, which is why it is not put into `kept`.
        elements_.erase(e->target.get());
    }
    order_ = std::move(kept);
}

}  // namespace platform
