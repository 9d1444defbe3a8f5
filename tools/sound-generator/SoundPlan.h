#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sound {

/// \brief One sound to make: its path in the asset folder and how it should sound.
struct Sound {
    std::string path;
    bool music = false;
    int seed = 0;
};

/// \brief Every effect and music file the screens play, plus one track per city and area music name.
class SoundPlan {
public:
    static SoundPlan fromData(const std::vector<std::filesystem::path>& dataFolders);
    const std::vector<Sound>& sounds() const { return sounds_; }

private:
    void add(const std::string& path, bool music);
    std::vector<Sound> sounds_;
};

}  // namespace sound
