#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HeadlessStage.h"
#include "Event/EventManager.h"
#include "Event/IEventListener.h"
#include "TestPaths.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Clock.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHarness.h"

/// \brief Records every bus event of the keys it is given, with the event's object.
class EventRecorder : public platform::Ref, public event::IEventListener {
public:
    struct Heard {
        std::string key;
        platform::Ref* object;
        std::string text;
    };

    static EventRecorder* create(const std::vector<std::string>& keys) {
        auto* recorder = new EventRecorder();
        recorder->autorelease();
        for (const std::string& key : keys)
            event::EventManager::sharedManager()->addListener(key.c_str(), recorder);
        return recorder;
    }
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* e) override;

    std::vector<std::string> keys() const {
        std::vector<std::string> all;
        for (const Heard& h : heard) all.push_back(h.key);
        return all;
    }
    std::vector<Heard> heard;
    /// Called as each event arrives, for checks that must happen at that moment.
    std::function<void(event::Event*)> onHeard;
};

/// \brief A running 320 × 480 headless scene over the built small asset folder, with a fresh
/// writable folder for the databases, the bus emptied and a leak check after each test.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Scene* scene() const { return stage_.scene(); }
    /// Records the given keys plus "se_start".
    EventRecorder* listen(std::vector<std::string> keys);

private:
    testsupport::HeadlessStage stage_;
};
