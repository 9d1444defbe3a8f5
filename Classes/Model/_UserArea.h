#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"
#include "Model/_Area.h"
#include "Model/_UserCompanion.h"

namespace model {

/// \brief The player's state of one area: released, cleared, steps taken (table "user_area").
class _UserArea : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserArea>, _UserArea>, public PlayerRecord {
public:
    int area_id = 0;
    int user_id = 0;
    int in_adventure = 0;
    int is_new = 0;
    int clear_count = 0;
    int current_step = 0;
    std::string got_step_info;
    std::string step_info;
    int dungeon_id = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
    std::int64_t finished_at = 0;

    /// How long an adventure is nominally given; written, never read.
    static constexpr int kAdventureSeconds = 3600;

    /// The player's row of the area; with `create` a missing row is made (see getAndCreate),
    /// otherwise it is an empty reference.
    static ptr get(int areaId, bool create = false);
    /// The row, made through `add` when missing; empty when there is no such area.
    static ptr getAndCreate(int areaId);
    /// Opens the area to the player, marked new; an empty reference, and nothing written, when
    /// the player knows it already.
    static ptr add(const _Area::ptr& area);
    /// Sets `is_new` on the player's row and saves; nothing without a row.
    static void setNew(int areaId, bool flag);
    /// Every released area, by area id.
    static list getAll();
    static list getDungeonArea(int dungeonId);
    /// True while an adventure is under way in any area.
    static bool inAnyAdventure();
    /// Releases the area after `areaId` in its dungeon; true exactly when its row was made now.
    static bool releaseNextArea(int areaId);

    _Area::ptr getArea() const { return _Area::findOne(area_id); }

    // These change this object only; callers save inside their transaction.
    void gotoAdventure();
    void clearAdventure(bool cleared);
    /// Adventures never run out by time.
    bool isFinished() const { return false; }

    /// The companions out on the adventure in this area.
    _UserCompanion::list getCompanions() const;

    /// The drawn kind of every step of the board, in step order.
    void setDrawStep(const std::vector<int>& steps);
    /// The drawn kind of step `index`; 0 when nothing is drawn there.
    int getDrawStep(int index) const;
    void addGotStep(int index);
    bool isGotStep(int index) const;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(area_id) & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(in_adventure)
           & MARROWDIN_NVP(is_new) & MARROWDIN_NVP(clear_count) & MARROWDIN_NVP(current_step)
           & MARROWDIN_NVP(got_step_info) & MARROWDIN_NVP(step_info) & MARROWDIN_NVP(dungeon_id)
           & MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at) & MARROWDIN_NVP(finished_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserArea>() {
    return "user_area";
}
