/*
 * Builds the ordered list of sounds to make: fixed effects, fixed music, then the tracks named in
 * the "bgm" column of the city and area tables. All of them pass through add, which drops repeated
 * paths and numbers the rest. Order matters, because a sound's place in the list becomes its seed.
 */
#include "SoundPlan.h"

#include "TsvTable.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace sound {

namespace {

/// Music names become file names, so only plain characters may pass.
void checkMusicName(const std::string& name, const content::TsvTable& tsv, const content::TsvTable::Row& row) {
    // all_of is true for an empty name, so the caller skips empty names before coming here.
    bool ok = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
    });
    if (!ok) {
        throw content::SourceError(tsv.fileName(), row.line, "bgm \"" + name + "\" may hold only letters, digits, \"_\" and \"-\"");
    }
}

}  // namespace

void SoundPlan::add(const std::string& path, bool music) {
    // The first entry for a path wins. A city with bgm "1" gives "alchemy/bgm/city_1.mp3", which
    // is already in the fixed list and keeps its seed.
    for (const auto& s : sounds_) {
        if (s.path == path) {
            return;
        }
    }
    // "select" gets seed 0 and, after 15 effects, "common" gets 15. A name inserted earlier shifts
    // all later seeds and so changes how those sounds come out.
    sounds_.push_back(Sound{path, music, static_cast<int>(sounds_.size())});
}

SoundPlan SoundPlan::fromData(const std::vector<std::filesystem::path>& folders) {
    SoundPlan plan;
    const std::string se = "kivoResources/alchemy/se/";
    for (const char* name : {"select", "clear_area", "get_other", "key-in2", "step", "money-drop2"}) {
        plan.add(se + name + ".mp3", false);
    }
    for (const char* name : {"attack01", "hit01", "glass-break4", "magic-electron1", "magic-ice1", "magic-wind1",
                             "s-burst01", "battle_result_victory", "battle_result_defeat"}) {
        plan.add(se + "battle/" + name + ".mp3", false);
    }
    const std::string bgm = "alchemy/bgm/";
    for (const char* name : {"common", "field", "battle", "battle_boss", "city_1"}) {
        plan.add(bgm + name + ".mp3", true);
    }
    for (const auto& folder : folders) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
        // Directory order is unspecified; sorting keeps the seeds the same from run to run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::string name = file.filename().string();
            // Cuts at the first dot, so a table split into parts still matches: "city.north.tsv"
            // gives "city".
            std::string table = name.substr(0, name.find('.'));
            if (file.extension() != ".tsv" || (table != "city" && table != "area")) {
                continue;
            }
            content::TsvTable tsv = content::TsvTable::load(file);
            for (const auto& row : tsv.rows()) {
                std::string music = tsv.field(row, "bgm");
                if (music.empty()) {
                    continue;
                }
                checkMusicName(music, tsv, row);
                plan.add(bgm + (table == "city" ? "city_" : "dungeon_") + music + ".mp3", true);
            }
        }
    }
    return plan;
}

}  // namespace sound
