/*
 * Describes one enemy row: combat stats, a pair of attack and defence weights for each of seven
 * attributes, and the picture's name and scale. The members hold plain values with zero or empty
 * defaults, and hibernate hands them to a visitor under their own names. The picture is not stored
 * here; getSprite creates it on request from sprite_name.
 */
#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace platform {
// A forward declaration is enough because the header handles sprites by pointer alone, which
// spares including files the scene headers.
class Sprite;
}

namespace model {

/// \brief An enemy with its stats and attribute weights (table "enemy").
class _Enemy : public BaseMarrowdinModel<marrowdin::bean_ptr<_Enemy>, _Enemy>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    std::string name;
    int name_strlen = 0;
    int level = 0;
    int exp = 0;
    int hp = 0;
    int mp = 0;
    std::string atk_type;
    int atk = 0;
    int def = 0;
    int agi = 0;
    int matk = 0;
    int mdef = 0;
    int luck = 0;
    double none_atk = 0.0;
    double fire_atk = 0.0;
    double water_atk = 0.0;
    double wood_atk = 0.0;
    double wind_atk = 0.0;
    double light_atk = 0.0;
    double dark_atk = 0.0;
    double none_def = 0.0;
    double fire_def = 0.0;
    double water_def = 0.0;
    double wood_def = 0.0;
    double wind_def = 0.0;
    double light_def = 0.0;
    double dark_def = 0.0;
    std::string sprite_name;
    double scale = 0.0;

    /// The enemy's picture "alchemy/enemy/<sprite_name>.png" (autoreleased); null when missing.
    platform::Sprite* getSprite() const;
    // Static, so a path can be built from a sprite name without an enemy record.
    static std::string getSpritePath(const std::string& spriteName);

    // A visitor reaches just the members chained here, so a new column needs both a member and an
    // entry in this list.
    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(name) & MARROWDIN_NVP(name_strlen)
           & MARROWDIN_NVP(level) & MARROWDIN_NVP(exp) & MARROWDIN_NVP(hp)
           & MARROWDIN_NVP(mp) & MARROWDIN_NVP(atk_type) & MARROWDIN_NVP(atk)
           & MARROWDIN_NVP(def) & MARROWDIN_NVP(agi) & MARROWDIN_NVP(matk)
           & MARROWDIN_NVP(mdef) & MARROWDIN_NVP(luck) & MARROWDIN_NVP(none_atk)
           & MARROWDIN_NVP(fire_atk) & MARROWDIN_NVP(water_atk) & MARROWDIN_NVP(wood_atk)
           & MARROWDIN_NVP(wind_atk) & MARROWDIN_NVP(light_atk) & MARROWDIN_NVP(dark_atk)
           & MARROWDIN_NVP(none_def) & MARROWDIN_NVP(fire_def) & MARROWDIN_NVP(water_def)
           & MARROWDIN_NVP(wood_def) & MARROWDIN_NVP(wind_def) & MARROWDIN_NVP(light_def)
           & MARROWDIN_NVP(dark_def) & MARROWDIN_NVP(sprite_name) & MARROWDIN_NVP(scale);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Enemy>() {
    return "enemy";
}
