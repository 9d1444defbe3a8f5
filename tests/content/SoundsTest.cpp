/*
 * Checks the MP3 files behind the game's effects and music. One helper builds the list of paths
 * from fixed names and from the bgm columns of the city and area tables, and both tests walk that
 * list. The first test reads the opening bytes of each file in every asset folder; the second
 * plays the files of the first folder through the real mixer and is skipped when no mixer opens.
 */
#include "KeyedDatabase.h"

#include "platform/audio/MixerAudioEngine.h"
#include "platform/files/FileUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

/// Every sound the screens play, as paths in an asset folder: the fixed effects and music, and one
/// track per music name that a city or an area gives.
std::vector<std::string> soundsTheGamePlays() {
    std::vector<std::string> out;
    for (const char* name : {"select", "clear_area", "get_other", "key-in2", "step", "money-drop2", "battle/attack01",
                             "battle/hit01", "battle/glass-break4", "battle/magic-electron1", "battle/magic-ice1",
                             "battle/magic-wind1", "battle/s-burst01", "battle/battle_result_victory",
                             "battle/battle_result_defeat"}) {
        out.push_back(std::string("kivoResources/alchemy/se/") + name + ".mp3");
    }
    for (const char* name : {"common", "city_1", "field", "battle", "battle_boss"}) {
        out.push_back(std::string("alchemy/bgm/") + name + ".mp3");
    }
    contenttest::KeyedDatabase db(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3");
    // A bgm value of 2 gives alchemy/bgm/city_2.mp3. Rows with an empty bgm are left out, as they
    // would give a path without a name.
    for (const auto& row : db.query("SELECT DISTINCT bgm FROM city WHERE bgm <> '';")) {
        out.push_back("alchemy/bgm/city_" + row[0] + ".mp3");
    }
    for (const auto& row : db.query("SELECT DISTINCT bgm FROM area WHERE bgm <> '';")) {
        out.push_back("alchemy/bgm/dungeon_" + row[0] + ".mp3");
    }
    return out;
}

/// An MP3 file starts with an ID3 tag or an MPEG audio frame header (eleven set sync bits).
bool looksLikeMp3(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[3] = {0, 0, 0};
    // A missing file and one shorter than three bytes both fail here.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
    // The first byte gives eight sync bits and the mask 0xe0 the other three: 0xfb passes, 0x7b
    // does not.
    return head[0] == 0xff && (head[1] & 0xe0) == 0xe0;
}

}  // namespace

TEST(ContentSounds, EverySoundTheGamePlaysIsAnMp3InBothFolders) {
    const auto sounds = soundsTheGamePlays();
    for (const auto& folder : contenttest::assetFolders()) {
        for (const auto& path : sounds) {
            EXPECT_TRUE(looksLikeMp3(folder / path)) << path << " is missing or not MP3 in " << folder.filename().string();
        }
    }
}

TEST(ContentSounds, TheMixerDecodesEveryEffectAndPlaysEveryTrack) {
    auto mixer = platform::MixerAudioEngine::open();
    if (!mixer) GTEST_SKIP() << "no audio device, not even SDL's dummy driver";
    auto& files = platform::FileUtils::shared();
    // FileUtils is shared by the whole process, so the paths are put back at the end for later
    // tests.
    const auto savedPaths = files.getSearchPaths();
    files.setSearchPaths({contenttest::assetFolders()[0].string()});
    for (const auto& path : soundsTheGamePlays()) {
        if (path.rfind("kivoResources/", 0) == 0) {
            const std::size_t before = mixer->cachedEffectCount();
            mixer->preloadEffect(path);
            EXPECT_EQ(mixer->cachedEffectCount(), before + 1) << path << " does not decode";
        } else {
            mixer->playBackgroundMusic(path, true);
            EXPECT_TRUE(mixer->isBackgroundMusicPlaying()) << path << " does not play";
            // Stopped before the next track, or the check could see this one still playing.
            mixer->stopBackgroundMusic(true);
        }
    }
    mixer->shutdown();
    files.setSearchPaths(savedPaths);
}
