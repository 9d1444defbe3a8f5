#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event/IEventListener.h"
#include "HeadlessStage.h"
#include "Scene/BaseScene.h"
#include "Util/IScriptValueBinder.h"
#include "Util/ScriptMessagePresenter.h"
#include "platform/base/RefPtr.h"

namespace marrowdin {
class Database;
}

namespace scripttest {

/// \brief A game screen that binds one global, "marker", for its scripts.
class TestScreen : public scene::BaseScene, public util::IScriptValueBinder {
public:
    static TestScreen* create();
    void bindScriptValue(lua_State* L) override;
    platform::RefPtr<platform::Node> marker;
    int bindings = 0;
};

/// \brief Writes down bus events with their payloads, kept alive for the test to look at.
class Recorder : public platform::Ref, public event::IEventListener {
public:
    struct Heard {
        std::string key;
        platform::RefPtr<platform::Ref> object;
    };
    static platform::RefPtr<Recorder> listen(const std::vector<std::string>& keys);
    ~Recorder() override;
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
    int count(const std::string& key) const;
    std::vector<std::string> keys() const;
    std::vector<Heard> heard;
};

/// What the scripts asked of the message boxes.
struct PresenterLog {
    std::vector<std::string> shown;
    std::vector<util::ScriptMessagePresenter::Settings> settings;
    int hidden = 0;
    std::vector<bool> waits;
    std::vector<int> zOrders;
};

/// Test scripts in the master table "Script", a fresh player, a recording message presenter, and
/// a screen the runner sees as the current one. The Lua state is fresh for every test, and every
/// platform object a script touched must be gone afterwards.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static marrowdin::Database& player();
    TestScreen* screen() const { return screen_.get(); }
    PresenterLog log;

private:
    testsupport::HeadlessStage stage_;
    platform::RefPtr<TestScreen> screen_;
};

}  // namespace scripttest
