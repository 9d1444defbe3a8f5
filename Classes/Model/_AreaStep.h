#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "platform/base/Geometry.h"

namespace model {

/// \brief One step of an area board with its draws (table "area_step").
class _AreaStep : public BaseMarrowdinModel<marrowdin::bean_ptr<_AreaStep>, _AreaStep>, public MasterRecord {
public:
    /// The kind drawn for a step once per adventure.
    enum DrawStep { kEmpty = 0, kNormal = 1, kRare = 2, kEnemy = 3 };

    int id = 0;
    int area_id = 0;
    int step_id = 0;
    std::string step_type;
    double x = 0.0;
    double y = 0.0;
    int event_id = 0;
    int normal_probability = 0;
    int rare_probability = 0;
    int enemy_probability = 0;
    int enemy_group_id = 0;
    int normal_num = 0;
    int rare_num = 0;

    virtual ~_AreaStep() = default;

    /// The area's steps in board order (by step_id).
    static list get(int areaId);

    bool isStart() const { return step_type == "start"; }
    bool isGoal() const { return step_type == "goal"; }
    bool isStep() const { return step_type == "step"; }
    bool isEvent() const { return step_type == "event"; }
    bool isEnemyStep() const { return step_type == "enemy"; }

    /// Draws the kind (one draw for every step, enemy steps included), stores and returns it.
    int drawStep();
    virtual int getStep() const { return drawn_; }
    virtual void setStep(int kind) { drawn_ = kind; }
    /// The kind the weights give for v in 0 … total − 1; no draw.
    int kindFor(int v) const;
    /// normal + rare, raised to 100 when smaller.
    int getTotalWeight() const;

    bool isTaken() const { return taken_; }
    void setTaken(bool taken) { taken_ = taken; }

    platform::Point getPosition() const { return platform::Point(static_cast<float>(x), static_cast<float>(y)); }
    /// The area_item_reward type this step draws from.
    std::string getRewardType() const;
    int getRewardNum() const;
    /// The random-encounter roll; only a plain step with a chance and a group draws.
    bool drawEnemyEncount() const;
    bool canEncounter() const { return isStep() && enemy_probability != 0 && enemy_group_id != 0; }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(area_id) & MARROWDIN_NVP(step_id)
           & MARROWDIN_NVP(step_type) & MARROWDIN_NVP(x) & MARROWDIN_NVP(y)
           & MARROWDIN_NVP(event_id) & MARROWDIN_NVP(normal_probability) & MARROWDIN_NVP(rare_probability)
           & MARROWDIN_NVP(enemy_probability) & MARROWDIN_NVP(enemy_group_id) & MARROWDIN_NVP(normal_num)
           & MARROWDIN_NVP(rare_num);
    }

private:
    int drawn_ = kEmpty;
    bool taken_ = false;
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_AreaStep>() {
    return "area_step";
}
