/*
 * Tracks the player's progress through areas: releasing them, starting and ending an adventure,
 * and remembering its steps. New rows all come from add, which getAndCreate and releaseNextArea
 * reach through the master area. The two step lists are comma-separated numbers in text columns,
 * emptied both when an adventure starts and when it ends. The non-static methods change only the
 * object, so the caller has to save it.
 */
#include "Model/_UserArea.h"

#include <cstdlib>
#include <sstream>

namespace model {

namespace {

// Empty parts are skipped, so an empty text gives no numbers.
std::vector<int> splitNumbers(const std::string& text) {
    std::vector<int> numbers;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (!part.empty()) numbers.push_back(std::atoi(part.c_str()));
    }
    return numbers;
}

}  // namespace

_UserArea::ptr _UserArea::get(int areaId, bool create) {
    if (create) return getAndCreate(areaId);
    return findOne("area_id = %d", areaId);
}

_UserArea::ptr _UserArea::getAndCreate(int areaId) {
    ptr row = get(areaId);
    if (row) return row;
    return add(_Area::findOne(areaId));
}

_UserArea::ptr _UserArea::add(const _Area::ptr& area) {
    // The null check also covers getAndCreate with an unknown area id: no row is written.
    if (!area || get(area->id)) return ptr();
    _UserArea created;
    created.area_id = area->id;
    created.user_id = 1;
    created.dungeon_id = area->dungeon_id;
    created.in_adventure = 0;
    created.is_new = 1;
    created.clear_count = 0;
    created.current_step = 0;
    created.created_at = now();
    created.updated_at = created.created_at;
    created.finished_at = created.created_at;
    return create(created);
}

void _UserArea::setNew(int areaId, bool flag) {
    ptr row = get(areaId);
    if (!row) return;
    row->is_new = flag ? 1 : 0;
    row.save();
}

_UserArea::list _UserArea::getAll() { return findByOrder("area_id", "area_id > %d", 0); }

_UserArea::list _UserArea::getDungeonArea(int dungeonId) {
    return findByOrder("area_id", "dungeon_id = %d", dungeonId);
}

bool _UserArea::inAnyAdventure() { return count("in_adventure = %d", 1) > 0; }

bool _UserArea::releaseNextArea(int areaId) {
    const _Area::ptr area = _Area::findOne(areaId);
    if (!area) return false;
    // The next area is the one with the following index in the same dungeon; without one, nothing
    // is released.
    const _Area::ptr next = _Area::get(area->dungeon_id, area->area_index + 1);
    if (!next) return false;
    // Has to be read before the creating call, after which the row would be found either way.
    const bool existed = static_cast<bool>(get(next->id));
    get(next->id, true);
    return !existed;
}

void _UserArea::gotoAdventure() {
    in_adventure = 1;
    current_step = 0;
    step_info.clear();
    got_step_info.clear();
    updated_at = now();
    finished_at = updated_at + kAdventureSeconds;
}

void _UserArea::clearAdventure(bool cleared) {
    in_adventure = 0;
    current_step = 0;
    step_info.clear();
    got_step_info.clear();
    // An adventure that was not cleared is reset the same way but leaves the count alone.
    if (cleared) clear_count += 1;
    updated_at = now();
}

_UserCompanion::list _UserArea::getCompanions() const {
    return _UserCompanion::findByOrder("companion_id", "area_id = %d AND in_adventure = %d", area_id, 1);
}

void _UserArea::setDrawStep(const std::vector<int>& steps) {
    std::string text;
    for (int kind : steps) {
        // The comma goes before every entry but the first: 3, 0, 2 becomes "3,0,2".
        if (!text.empty()) text += ",";
        text += std::to_string(kind);
    }
    step_info = text;
}

int _UserArea::getDrawStep(int index) const {
    const std::vector<int> kinds = splitNumbers(step_info);
    // An index outside the list gives 0, the same as a stored 0: for "3,0,2", both index 1 and
    // index 3 give 0.
    if (index < 0 || static_cast<std::size_t>(index) >= kinds.size()) return 0;
    return kinds[static_cast<std::size_t>(index)];
}

void _UserArea::addGotStep(int index) {
    if (!got_step_info.empty()) got_step_info += ",";
    got_step_info += std::to_string(index);
}

bool _UserArea::isGotStep(int index) const {
    // Compares whole numbers; a text search would find step 1 inside "12".
    for (int got : splitNumbers(got_step_info))
        if (got == index) return true;
    return false;
}

}  // namespace model
