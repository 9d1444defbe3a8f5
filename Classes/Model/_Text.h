#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief One line of character dialogue within a message group (table "Text").
class _Text : public BaseMarrowdinModel<marrowdin::bean_ptr<_Text>, _Text>, public MasterRecord {
public:
    int id = 0;
    std::string key;
    int chara = 0;
    int index = 0;
    int align = 0;
    /// Seconds; fractions are allowed.
    float time = 0;
    int event = 0;
    std::string text;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(key) & MARROWDIN_NVP(chara)
           & MARROWDIN_NVP(index) & MARROWDIN_NVP(align) & MARROWDIN_NVP(time)
           & MARROWDIN_NVP(event) & MARROWDIN_NVP(text);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Text>() {
    return "Text";
}
