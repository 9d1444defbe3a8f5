#pragma once

#include <cstdint>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"
#include "Model/_Companion.h"

namespace model {

/// \brief A companion the player has hired, with level and whereabouts (table "user_companion").
class _UserCompanion : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserCompanion>, _UserCompanion>, public PlayerRecord {
public:
    int companion_id = 0;
    int user_id = 0;
    int level = 0;
    int exp = 0;
    int in_adventure = 0;
    int dungeon_id = 0;
    int area_id = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    /// The player's row of the companion, or an empty reference.
    static ptr get(int companionId);
    /// Hires the companion at `level`, with the experience that level starts at; an empty
    /// reference, and nothing written, when the player has it already.
    static ptr add(const _Companion::ptr& companion, int level);

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(companion_id) & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(level)
           & MARROWDIN_NVP(exp) & MARROWDIN_NVP(in_adventure) & MARROWDIN_NVP(dungeon_id)
           & MARROWDIN_NVP(area_id) & MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserCompanion>() {
    return "user_companion";
}
