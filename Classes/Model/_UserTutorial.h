#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief A tutorial step the player has cleared (table "user_tutorial").
class _UserTutorial : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserTutorial>, _UserTutorial>, public PlayerRecord {
public:
    int user_id = 0;
    int tutorial_id = 0;
    int cleared = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    /// True when tutorial `n` has a cleared row.
    static bool isClear(int n);
    /// Marks tutorial `n` cleared, inserting its row when missing. Callers that change other records
    /// too run it inside their transaction.
    static void clear(int n);
    /// Forgets the remembered rows, for when another player database has been opened: a
    /// remembered row would otherwise read the new file's row of the same id.
    static void forgetRows() { found().clear(); }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(tutorial_id) & MARROWDIN_NVP(cleared)
           & MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at);
    }

private:
    /// Rows found so far, by tutorial number; a number without row is looked up again each time.
    static std::map<int, ptr>& found();
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserTutorial>() {
    return "user_tutorial";
}
