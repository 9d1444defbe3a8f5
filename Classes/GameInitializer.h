#pragma once

namespace scene {
class InitializeScene;
}

/// \brief The data set-up of every start and the first screen.
class GameInitializer {
public:
    /// Ad SDK, sound, the player and shop records of the first run, the player-database upgrade,
    /// the server session and the first city.
    static void init();
    /// Runs the master data's upgrade statements newer than the player record's version in one
    /// transaction. A failing statement rolls everything back and keeps the old version, so the
    /// game still starts and the next start tries again. False when it failed.
    static bool upgradePlayerData();
    /// A new splash screen (autoreleased).
    static scene::InitializeScene* makeFirstScene();
};
