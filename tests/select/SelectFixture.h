#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessStage.h"
#include "Event/Event.h"
#include "Event/IEventListener.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Scene.h"

namespace platform {
class ControlButton;
class Node;
}  // namespace platform

namespace myui {
class ItemSelectPanel;
class ItemSelectWindowBase;
}  // namespace myui

/// \brief Records the bus events of the keys it listens to, with their objects.
class SelectRecorder : public platform::Ref, public event::IEventListener {
public:
    struct Heard {
        std::string key;
        platform::Ref* object;
        bool canceled;  // the window's canceled flag at the moment a close was heard
    };

    static SelectRecorder* create(const std::vector<std::string>& keys);
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* e) override;

    std::vector<std::string> keys(bool withSound = false) const;
    std::vector<Heard> heard;
};

/// \brief A running 320 × 480 headless scene over the built small asset folder; the player's
/// pieces and shop stock are emptied before each test; the bus is emptied and objects are counted
/// for leaks after it.
class SelectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Scene* scene() const { return stage_.scene(); }
    SelectRecorder* listen(const std::vector<std::string>& keys);

    /// Adds one piece per quality and returns their row ids in that order.
    static std::vector<std::int64_t> addPieces(int itemId, const std::vector<int>& qualities);
    /// Puts the window at the screen's centre in the scene and runs a frame, so it is entered.
    static void show(platform::Scene* scene, myui::ItemSelectWindowBase* window);
    /// Taps the panel's button where it is on screen.
    static void tapPanel(myui::ItemSelectPanel* panel);
    /// Selected state of every panel in grid order.
    static std::vector<bool> selection(const myui::ItemSelectWindowBase* window);
    static std::vector<std::int64_t> pieceIds(const myui::ItemSelectWindowBase* window);
    static void runSql(const std::string& sql);
    /// The first button under `node` whose normal title is `title`, or null.
    static platform::ControlButton* buttonTitled(platform::Node* node, const std::string& title);

private:
    testsupport::HeadlessStage stage_;
};
