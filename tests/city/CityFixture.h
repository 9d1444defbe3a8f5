#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessStage.h"
#include "TestDatabases.h"
#include "platform/base/Geometry.h"

namespace scene {
class CityScene;
}
namespace layer {
class MissionInfoDialog;
}
namespace model {
class SpriteChara;
}

namespace citytest {

inline constexpr int kNow = 1700000000;

/// \brief A new player on a fixed clock over a small set of master rows, with a headless stage.
///
/// Cities 1 (home), 2, 3 (its view centre near the right edge) and 4 (locked). City 1 holds shop 1,
/// a gate to city 3, the wandering townsperson Bram (object 3) and a locked one (object 4).
/// Missions of city 1: 5 (two Beast Hide of quality 40 or better; Honey Bread and money; closing
/// message and script), 7 (tutorial 9; a magic stone), 8 (opens after 5 and 7), 9 (opens an hour
/// after the start), 28 (the tutorial's: two Clear Water). City 2: 10 (a loop), 11 (four orders,
/// two of them for Clear Water), 12 (only releases object 4; closing message).
class CityTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// The stage at another frame size (640 x 960 or 640 x 1136), with the pictures of that size.
    void restartAt(platform::Size frame);

    static void frame(int frames = 1) { testsupport::runFrames(frames); }
    static void runSql(const std::string& sql);
    static int rowCount(const std::string& sql);
    /// Pieces of an item at the given qualities, entered in the collection too.
    static void give(int itemId, const std::vector<int>& qualities);
    static void clearTutorial(int id);
    static void setClock(long seconds);

    /// Stores `cityId` as the city to show and makes the city screen the running scene.
    scene::CityScene* enterCity(int cityId);
    static model::SpriteChara* giver(scene::CityScene* city, int missionId);
    /// Taps a character through the bus, as its button does.
    static void tapChara(model::SpriteChara* chara);
    /// Accepts mission `missionId` through its dialog; the dialog has closed afterwards.
    void accept(scene::CityScene* city, int missionId);
    /// Fills every order's window with its lowest pieces, then Deliver and a tap on the stamp.
    static void chooseAndDeliver(layer::MissionInfoDialog* dialog);
    /// Opens the delivery dialog of an accepted mission.
    layer::MissionInfoDialog* openDelivery(scene::CityScene* city, int missionId);

    testsupport::HeadlessStage stage_;
};

}  // namespace citytest
