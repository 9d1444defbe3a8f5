#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace platform {
class Sprite;
}

namespace model {

/// \brief A character: name, home city and sprite (table "Chara").
class _Chara : public BaseMarrowdinModel<marrowdin::bean_ptr<_Chara>, _Chara>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    std::string name;
    int city_id = 0;
    std::string sprite_name;
    std::string full_name;

    /// The character's list face: the first 48-point cell of "alchemy/face/<sprite_name>.png";
    /// null when the picture is missing.
    platform::Sprite* getSprite() const;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(name) & MARROWDIN_NVP(city_id)
           & MARROWDIN_NVP(sprite_name) & MARROWDIN_NVP(full_name);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Chara>() {
    return "Chara";
}
