/*
 * Runs node updates, one-shot calls and queued tasks as separate frame steps. Nodes are held as
 * raw pointers, so a node must be unscheduled before it dies. Callbacks may schedule or unschedule
 * while a list is walked: removals then mark entries, additions go to the end, and the list is
 * compacted after the loop. The mutex guards the task queue alone; the other state has no locking.
 */
#include "platform/scheduler/Scheduler.h"

#include <algorithm>

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

namespace platform {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target) return;
    for (UpdateEntry& e : updates_) {
        if (e.target == target && !e.removed) {
            if (e.priority != priority) {
                e.priority = priority;
                // Sorting happens before the walk, so a priority changed during an update takes
                // effect at the next runUpdates.
                updatesDirty_ = true;
            }
            return;
        }
    }
    updates_.push_back({target, priority, nextOrder_++, false});
    updatesDirty_ = true;
    if (paused) paused_[target] = true;
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto it = updates_.begin(); it != updates_.end(); ++it) {
        // Marked entries are passed over so that a node unscheduled and scheduled again within one
        // run can still have its new entry found.
        if (it->target != target || it->removed) continue;
        // While updates run, entries are only marked; runUpdates drops them afterwards.
        if (inUpdates_)
            it->removed = true;
        else
            updates_.erase(it);
        return;
    }
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [target](const UpdateEntry& e) { return e.target == target && !e.removed; });
}

void Scheduler::scheduleOnce(Node* target, std::function<void()> callback) {
    if (!target || !callback) return;
    // Stamped with the current frame: a call made in frame 7 is due in frame 8, since runOnceCalls
    // wants an older stamp.
    onceCalls_.push_back({target, std::move(callback), frame_});
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    unscheduleUpdate(target);
    // Entries are emptied rather than erased because a callback inside runOnceCalls may get here;
    // the sweep there drops them.
    for (OnceEntry& e : onceCalls_)
        if (e.target == target) e.target = nullptr;
    paused_.erase(target);
}

// The pause is kept per node, so it holds back both its updates and its one-shot calls.
void Scheduler::pauseTarget(Node* target) {
    if (target) paused_[target] = true;
}

void Scheduler::resumeTarget(Node* target) { paused_.erase(target); }

bool Scheduler::isTargetPaused(const Node* target) const { return paused_.count(target) != 0; }

void Scheduler::performInMainThread(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

void Scheduler::runMainThreadTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        // Taking the queue first lets tasks run without the lock, so a task may queue another
        // without deadlock; that one waits for the next call.
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
}

void Scheduler::sortUpdates() {
    if (!updatesDirty_) return;
    std::stable_sort(updates_.begin(), updates_.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        // Equal priorities run in the order they were scheduled.
        return a.order < b.order;
    });
    updatesDirty_ = false;
}

void Scheduler::runUpdates(float dt) {
    sortUpdates();
    inUpdates_ = true;
    // Entries added meanwhile are appended and first run in the next frame.
    const std::size_t count = updates_.size();
    // Walks by index because an update may append an entry and reallocate the vector.
    for (std::size_t i = 0; i < count; ++i) {
        if (updates_[i].removed) continue;
        Node* target = updates_[i].target;
        if (paused_.count(target)) continue;
        RefPtr<Node> keep(target);
        target->update(dt);
    }
    inUpdates_ = false;
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.removed; });
}

void Scheduler::beginFrame() { ++frame_; }

void Scheduler::runOnceCalls() {
    // Only calls made before this frame began are due; later ones wait for the next frame.
    const std::size_t count = onceCalls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        OnceEntry& e = onceCalls_[i];
        // A paused node's call stays queued and runs once the node is resumed.
        if (!e.target || e.frame >= frame_ || paused_.count(e.target)) continue;
        RefPtr<Node> keep(e.target);
        // The callback is moved out and the entry emptied before the call, since the callback may
        // use scheduleOnce and reallocate onceCalls_, leaving e dangling.
        std::function<void()> callback = std::move(e.callback);
        e.target = nullptr;
        callback();
    }
    std::erase_if(onceCalls_, [](const OnceEntry& e) { return e.target == nullptr; });
}

std::size_t Scheduler::scheduledUpdateCount() const {
    return static_cast<std::size_t>(
        std::count_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return !e.removed; }));
}

void Scheduler::clear() {
    updates_.clear();
    onceCalls_.clear();
    paused_.clear();
    updatesDirty_ = false;
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.clear();
}

}  // namespace platform
