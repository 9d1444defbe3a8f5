#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief An alchemy recipe: up to five materials and the result (table "Compound").
class _Compound : public BaseMarrowdinModel<marrowdin::bean_ptr<_Compound>, _Compound>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    int m_id1 = 0;
    int m_val1 = 0;
    int m_id2 = 0;
    int m_val2 = 0;
    int m_id3 = 0;
    int m_val3 = 0;
    int m_id4 = 0;
    int m_val4 = 0;
    int m_id5 = 0;
    int m_val5 = 0;
    int r_id = 0;
    int r_val = 0;
    int level = 0;
    int cost = 0;
    int exp = 0;
    std::string type;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(m_id1) & MARROWDIN_NVP(m_val1)
           & MARROWDIN_NVP(m_id2) & MARROWDIN_NVP(m_val2) & MARROWDIN_NVP(m_id3)
           & MARROWDIN_NVP(m_val3) & MARROWDIN_NVP(m_id4) & MARROWDIN_NVP(m_val4)
           & MARROWDIN_NVP(m_id5) & MARROWDIN_NVP(m_val5) & MARROWDIN_NVP(r_id)
           & MARROWDIN_NVP(r_val) & MARROWDIN_NVP(level) & MARROWDIN_NVP(cost)
           & MARROWDIN_NVP(exp) & MARROWDIN_NVP(type);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Compound>() {
    return "Compound";
}
