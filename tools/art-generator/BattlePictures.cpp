#include "PicturePlan.h"

namespace art {

void PicturePlan::addBattlePictures() {
    const std::string b = "kivoResources/alchemy/battle/";
    // Stat change badges over a fighter: the stat's letter (R for magic defence) and a "+" for a
    // raise or a "-" for a reduction, each badge in a colour of its own.
    struct Status {
        const char* file;
        const char* label;
        int seed;
    };
    const Status statuses[] = {
        {"atk_up", "A+", 200},   {"matk_up", "M+", 201},   {"def_up", "D+", 202},   {"mdef_up", "R+", 203},
        {"atk_down", "A-", 210}, {"matk_down", "M-", 211}, {"def_down", "D-", 212}, {"mdef_down", "R-", 213},
    };
    for (const Status& s : statuses)
        add(b + "status_" + s.file + ".png", PictureKind::Badge, 20, 20, s.label, s.seed);
}

}  // namespace art
