#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief A tutorial or event script by name (table "Script").
class _Script : public BaseMarrowdinModel<marrowdin::bean_ptr<_Script>, _Script>, public MasterRecord {
public:
    int id = 0;
    std::string key;
    std::string data;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(key) & MARROWDIN_NVP(data);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Script>() {
    return "Script";
}
