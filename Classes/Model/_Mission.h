#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "Model/_MissionOrder.h"
#include "Model/_MissionReward.h"

namespace model {

/// \brief A mission and the character who gives it (table "mission").
class _Mission : public BaseMarrowdinModel<marrowdin::bean_ptr<_Mission>, _Mission>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    int city_id = 0;
    int chara_id = 0;
    int emo_id = 0;
    int x = 0;
    int y = 0;
    int loop = 0;
    std::string title;
    std::string detail;
    std::string open_type;
    int open_value1 = 0;
    int open_value2 = 0;
    int open_value3 = 0;
    std::string message_before;
    std::string message_after;
    int anim = 0;
    std::string script_after;

    /// The missions of a city, in id order.
    static list getAll(int cityId);
    _MissionOrder::list getOrders() const;
    _MissionReward::list getRewards() const;
    /// Open by its time window or its prerequisite missions; a mission that is not a loop closes
    /// once cleared.
    bool isOpend() const;
    /// The player may accept it now: never dealt with, met but not accepted, or a loop mission
    /// whose last round was paid.
    bool canReceive() const;
    /// Accepted and not yet delivered.
    bool isReceived() const;
    /// Every order is met (none at all: not met).
    bool isCleared() const;
    /// Grants every reward, in table order; the caller holds the transaction.
    void addRewards() const;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(city_id) & MARROWDIN_NVP(chara_id)
           & MARROWDIN_NVP(emo_id) & MARROWDIN_NVP(x) & MARROWDIN_NVP(y)
           & MARROWDIN_NVP(loop) & MARROWDIN_NVP(title) & MARROWDIN_NVP(detail)
           & MARROWDIN_NVP(open_type) & MARROWDIN_NVP(open_value1) & MARROWDIN_NVP(open_value2)
           & MARROWDIN_NVP(open_value3) & MARROWDIN_NVP(message_before) & MARROWDIN_NVP(message_after)
           & MARROWDIN_NVP(anim) & MARROWDIN_NVP(script_after);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Mission>() {
    return "mission";
}
