/*
 * Writes the results of an adventure to the player's rows: the step reached, the items won, and
 * the end of the adventure by clear or retreat. Both endings first send the companions home, then
 * clear and save the area. Only a clear goes on to open the next area and report an analytics
 * event.
 */
#include "Model/AdventureRecord.h"

#include <string>

#include "Analytics/GA.h"
#include "Model/_MapObject.h"
#include "Model/_UserItem.h"
#include "Model/_UserMapObject.h"

namespace model {

namespace {

// Each companion is a row of its own, so each needs its own save; saving the area does not cover
// them.
void releaseCompanions(const _UserArea::ptr& area) {
    for (_UserCompanion::ptr row : area->getCompanions()) {
        row->clearAdventure();
        row.save();
    }
}

}  // namespace

void AdventureRecord::recordStop(_UserArea::ptr& area, int index) {
    area->current_step = index;
    // A step is listed once, so a repeated stop (a resumed battle step) does not grow the text.
    if (!area->isGotStep(index)) area->addGotStep(index);
    area->updated_at = PlayerRecord::now();
    area.save();
}

void AdventureRecord::grantItems(const std::vector<RewardData>& rewards) {
    for (const RewardData& reward : rewards)
        if (reward.isItem() && reward.getItemNum() > 0)
            _UserItem::addItems(reward.getItemId(), reward.getItemQuality(), reward.getItemNum());
}

void AdventureRecord::clearArea(_UserArea::ptr& area, int dungeonId) {
    releaseCompanions(area);
    area->clearAdventure(true);
    area.save();
    if (_UserArea::releaseNextArea(area->area_id)) {
        // Only a newly opened area marks a map object as new, and a dungeon without one is
        // skipped.
        if (const _MapObject::ptr object = _MapObject::getByDungeonId(dungeonId)) _UserMapObject::setNew(object->id, true);
    }
    analytics::GA::sendEvent("adventure", "clear", std::to_string(dungeonId) + "_" + std::to_string(area->area_id));
}

void AdventureRecord::retire(_UserArea::ptr& area) {
    releaseCompanions(area);
    area->clearAdventure(false);
    area.save();
}

}  // namespace model
