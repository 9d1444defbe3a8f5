#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/actions/Action.h"
#include "platform/base/RefPtr.h"

namespace platform {

class Node;

/// \brief Runs every node's actions once per frame, in the order the nodes first got one.
///
/// A node is retained while it has actions. Call backs may stop actions, run new ones or remove
/// nodes while the manager is stepping: stopped actions are skipped, new ones first run in the
/// next frame.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    /// Tags of the target's running actions, in the order they were run.
    std::vector<int> runningActionTags(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    Element* find(const Node* target) const;
    void removeAt(Element& e, std::size_t index);
    void compact();

    std::unordered_map<const Node*, std::unique_ptr<Element>> elements_;
    std::vector<Element*> order_;
    std::vector<RefPtr<Action>> scratch_;
    std::unordered_set<const Action*> fresh_;  // run during this update: they wait for the next one
    bool updating_ = false;
};

}  // namespace platform
