#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Event/IEventListener.h"
#include "TestPaths.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/host/DesktopHost.h"


namespace servertest {

/// \brief Keeps every "Server::…" event the game posts, with its payload.
class EventRecorder : public platform::Ref, public event::IEventListener {
public:
    struct Entry {
        std::string key;
        platform::RefPtr<platform::Ref> object;
    };
    static EventRecorder* create();
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;

    std::vector<Entry> entries;
    std::vector<std::string> keys() const;
    std::size_t count(const std::string& key) const;
    /// The payload of the last event of `key`, or null.
    platform::Ref* last(const std::string& key) const;
};

/// \brief The game's side: player data in a temporary folder (from the built assets), the desktop
/// host's identifiers with installed version 1.2.9, the log and the server events recorded.
class ClientFixture : public ::testing::Test {
protected:
    static constexpr const char* kAppVersion = "1.2.9";

    void SetUp() override;
    void TearDown() override;

    /// Runs frames (which deliver the replies) until `key` was posted `times` times; bounded.
    bool waitForEvent(const std::string& key, std::size_t times = 1);
    /// Runs frames until no request is waiting for its reply; bounded.
    bool waitIdle();
    bool logged(const std::string& text) const;
    /// The stored account row's values.
    std::string displayId() const;
    int dataSavedAt() const;
    void setDataSavedAt(int value) const;

    EventRecorder* recorder = nullptr;
    std::vector<std::string> log;
    std::unique_ptr<testsupport::TempDir> hostDir;
    std::unique_ptr<platform::DesktopHost> host;
};

}  // namespace servertest
