#pragma once

#include "Model/_Enemy.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/Node.h"

namespace myui {

/// \brief One step of the adventure board with its five markers (start, goal, normal find, rare
/// find, enemy); the enemy marker holds the picture of the enemy met there.
class Step : public platform::Node, public platform::layout::MemberAssigner {
public:
    static constexpr const char* kLayoutPath = "kivo/alchemy/parts/AdventureStep";
    static constexpr int kMarkers = 5;
    /// The tallest an enemy picture stands on its step, in points.
    static constexpr float kEnemyHeight = 36;

    static Step* create();
    const char* getKindName() const override { return "Step"; }

    void setStart();
    void setGoal();
    void setNormal();
    void setRare();
    /// Shows the enemy marker with `enemy`'s picture standing on it.
    void setEnemy(const model::_Enemy::ptr& enemy);
    void setVisibleAll(bool visible);

    platform::Node* getStart() const { return markers_[0].get(); }
    platform::Node* getGoal() const { return markers_[1].get(); }
    platform::Node* getNormal() const { return markers_[2].get(); }
    platform::Node* getRare() const { return markers_[3].get(); }
    platform::Node* getEnemy() const { return markers_[4].get(); }
    /// Whether any marker is showing.
    bool isAnyVisible() const;

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;

protected:
    Step() = default;

private:
    bool init();
    void show(int marker);

    platform::RefPtr<platform::Node> markers_[kMarkers];
};

}  // namespace myui
