#include "Model/_Equipment.h"

namespace model {

_Equipment::ptr _Equipment::get(int itemId) {
    return findOne("item_id = %d", itemId);
}

_Equipment::list _Equipment::get(const std::string& slot, int charaId) {
    // The slot is bound, not formatted: the pattern's own "%" would otherwise need escaping, and
    // no slot text can change the query.
    return findWhere("category = ? AND allow_chara LIKE ?", {slot, "%," + std::to_string(charaId) + ",%"});
}

int _Equipment::scaled(double value, int quality) {
    const float factor = (static_cast<float>(quality) - 50.0f) / 200.0f + 1.0f;
    return static_cast<int>(static_cast<float>(value) * factor);
}

_Item::ptr _Equipment::getItem() const {
    return _Item::findOne(item_id);
}

bool _Equipment::canEquipment(int charaId) const {
    return allow_chara.find("," + std::to_string(charaId) + ",") != std::string::npos;
}

AttributeParam _Equipment::getAttributeParam() const {
    return AttributeParam::of(none, fire, water, wood, wind, light, dark);
}

}  // namespace model
