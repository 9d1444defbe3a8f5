#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

class Node;

/// \brief Per-frame updates of nodes, one-shot calls for the next frame and tasks handed to the
/// main thread.
///
/// The scheduler does not own nodes: a node leaves it when it is cleaned up or destroyed. A node is
/// retained while its own update or call runs, so it may remove itself from there.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts `target`'s per-frame `update(dt)`; scheduling again only changes the priority.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    /// Runs `callback` once in the frame after the current one (once per call).
    void scheduleOnce(Node* target, std::function<void()> callback);
    /// Drops pending one-shot calls and the update of `target`.
    void unscheduleAllForTarget(Node* target);

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Queues `task` for the main loop; callable from any thread.
    void performInMainThread(std::function<void()> task);

    /// Frame steps, called by the director in its fixed order.
    void beginFrame();
    void runMainThreadTasks();
    void runUpdates(float dt);
    void runOnceCalls();

    std::size_t scheduledUpdateCount() const;
    /// Forgets every target, call and task.
    void clear();

private:
    struct UpdateEntry {
        Node* target;
        int priority;
        std::uint64_t order;
        bool removed;
    };
    struct OnceEntry {
        Node* target;
        std::function<void()> callback;
        std::uint64_t frame;
    };
    void sortUpdates();

    std::vector<UpdateEntry> updates_;
    bool updatesDirty_ = false;
    bool inUpdates_ = false;
    std::vector<OnceEntry> onceCalls_;
    std::unordered_map<const Node*, bool> paused_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t frame_ = 0;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace platform
