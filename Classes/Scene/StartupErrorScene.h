#pragma once

#include <string>

#include "Event/IEventListener.h"
#include "Manager/SaveDataError.h"
#include "Scene/BaseScene.h"

namespace scene {

/// \brief Shown instead of the splash when the save cannot be used: says what is wrong, where the
/// damaged file was kept, and offers a new game or quitting.
class StartupErrorScene : public BaseScene, public event::IEventListener {
public:
    /// Keeps the damaged save aside at once, so nothing the player chooses can lose it.
    static StartupErrorScene* create(manager::SaveDataError::Kind kind);
    const char* getKindName() const override { return "StartupErrorScene"; }

    void onEnter() override;
    void onExit() override;
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;

    /// The file name the damaged save was kept under (empty when it could not be moved).
    const std::string& getKeptName() const { return kept_; }

private:
    StartupErrorScene() = default;
    void init(manager::SaveDataError::Kind kind);
    void startNewGame();

    manager::SaveDataError::Kind kind_ = manager::SaveDataError::Kind::Unreadable;
    std::string kept_;
};

}  // namespace scene
