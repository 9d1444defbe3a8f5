#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event/IEventListener.h"
#include "Model/_User.h"
#include "Scene/BaseScene.h"
#include "platform/app/View.h"
#include "platform/base/RefPtr.h"

namespace shelltest {

/// \brief A main screen with nothing of its own, to carry the bars and dialogs under test.
class BareScene : public scene::BaseScene {
public:
    static BareScene* create();
    const char* getKindName() const override { return "BareScene"; }
};

/// \brief Writes down every bus event of the keys it listens to.
class Recorder : public platform::Ref, public event::IEventListener {
public:
    struct Heard {
        std::string key;
        platform::Ref* object;
        std::string text;  // the payload's text when it is a platform string
    };

    static platform::RefPtr<Recorder> make();
    void listen(const char* key);
    int count(const std::string& key) const;

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;

    std::vector<Heard> heard;
};

/// Runs a statement on this process's copy of the master database.
void masterSql(const std::string& sql);

/// Fixed clock, a fresh 320 x 480 director running a bare screen, the built assets and a player
/// record reset to a known state; everything is put back afterwards.
class ShellUiTest : public ::testing::Test {
protected:
    static constexpr long kNow = 1'800'000'000;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// Stores these values in the player record (power full unless `apRecoverAt` says otherwise).
    static void setUser(int level, int exp, int alchemyLevel, int alchemyExp, int payItem = 1, long apRecoverAt = kNow);
    static void postUpdateHeader();
    static void step(int frames = 1, float dt = 1.0f / 60);

    BareScene* scene_ = nullptr;
    platform::RefPtr<Recorder> recorder_;
    std::vector<std::string> errors_;

private:
    platform::RefPtr<platform::View> view_;
};

}  // namespace shelltest
