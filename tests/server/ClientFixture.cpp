/*
 * Sets up a client that talks to a server through the real HTTP client while a test watches its
 * events and log. SetUp prepares paths, host and a fresh player row, then registers one recorder
 * for the server events. Tests start a request and use the wait methods, which run frames until
 * the event arrives or a time limit passes. TearDown lets open requests finish before it takes the
 * shared singletons back to a neutral state.
 */
#include "ClientFixture.h"

#include <chrono>
#include <thread>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Model/PlayerRecord.h"
#include "Model/_UserExt.h"
#include "Util/Server.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostBridge.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/TestHarness.h"

namespace servertest {

namespace {

// The recorder hears only these keys. Waiting for a key that is not listed runs into the time
// limit and returns false.
constexpr const char* kKeys[] = {"Server::regist()",  "Server::login()",      "Server::getPresentList()",
                                 "Server::recbPresent()", "Server::invite()", "Server::payHistory()",
                                 "Server::saveData()", "Server::error()"};

// One player-data folder per test process: the database connections stay open until it ends.
const std::filesystem::path& dataFolder() {
    // Allocated and never deleted, so its destructor does not run at exit while the database
    // connections still have files open in the folder.
    static const auto* folder = new testsupport::TempDir("alchemy-server-client");
    return folder->path();
}

}  // namespace

EventRecorder* EventRecorder::create() {
    auto* recorder = new EventRecorder();
    recorder->autorelease();
    return recorder;
}

void EventRecorder::onEvent(event::Event* event) { entries.push_back({event->getKey(), event->getObject()}); }

std::vector<std::string> EventRecorder::keys() const {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(e.key);
    return out;
}

std::size_t EventRecorder::count(const std::string& key) const {
    std::size_t n = 0;
    for (const Entry& e : entries) n += e.key == key ? 1 : 0;
    return n;
}

// Walks backwards to find the newest entry. Null means either that the key was not heard or that
// its event carried no object; count() tells the two apart.
platform::Ref* EventRecorder::last(const std::string& key) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->key == key) return it->object.get();
    }
    return nullptr;
}

void ClientFixture::SetUp() {
    platform::FileUtils::shared().setSearchPaths({(testsupport::assetsDir() / "resources-small").string() + "/"});
    // Must come before the first database access below, so that the player data is opened in the
    // test folder.
    platform::FileUtils::shared().setWritablePath(dataFolder().string() + "/");
    // Unlike the player data, the host's folder is new for each test.
    hostDir = std::make_unique<testsupport::TempDir>("alchemy-server-host");
    host = std::make_unique<platform::DesktopHost>(platform::HostBridge::shared(),
                                                   platform::DesktopHost::Options{hostDir->str() + "/", kAppVersion, false});
    // The sink captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    platform::Log::setSink([this](platform::LogLevel, const std::string& line) { log.push_back(line); });

    // A player without an account; the last backup is as old as a fresh row makes it.
    model::PlayerRecord::connection().dbExecQuery("DELETE FROM user_ext;");
    // Called for its effect: with the table just emptied, it makes the fresh row.
    model::_UserExt::get();
    util::Server::resetSession();

    recorder = EventRecorder::create();
    // Keeps the recorder alive for the whole test, independent of the autorelease pool. TearDown
    // releases it.
    recorder->retain();
    for (const char* key : kKeys) event::EventManager::sharedManager()->addListener(key, recorder);
}

void ClientFixture::TearDown() {
    // Comes first, so that late answers still find the recorder, the log sink and the host in
    // place. It waits 15 seconds at most.
    waitIdle();
    event::EventManager::sharedManager()->removeListener(recorder);
    recorder->release();
    platform::HttpClient::getInstance().setFakeTransport(nullptr);
    platform::HttpClient::getInstance().setTimeoutForRead(30000);
    util::Server::setBaseUrl("http://127.0.0.1:1/");
    platform::Log::setSink(nullptr);
    host.reset();
    platform::HostBridge::shared().reset();
    // Drained last, so objects autoreleased during the steps above are let go as well.
    platform::AutoreleasePool::shared().drain();
}

// Counts from SetUp, not from this call. After one login event, waiting for the next one needs
// times = 2; with 1 it returns at once. The result rests on the count and not on the clock, so an
// event that arrives in the last frame still counts.
bool ClientFixture::waitForEvent(const std::string& key, std::size_t times) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (recorder->count(key) < times && std::chrono::steady_clock::now() < deadline) {
        platform::TestHarness::step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return recorder->count(key) >= times;
}

// Returns true without running a frame when nothing is pending. False means that requests were
// still open after 15 seconds.
bool ClientFixture::waitIdle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (platform::HttpClient::getInstance().pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        platform::TestHarness::step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return platform::HttpClient::getInstance().pendingCount() == 0;
}

// Matches part of a line and looks through everything logged since SetUp.
bool ClientFixture::logged(const std::string& text) const {
    for (const std::string& line : log) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string ClientFixture::displayId() const { return model::_UserExt::get()->display_id; }

int ClientFixture::dataSavedAt() const { return model::_UserExt::get()->data_saved_at; }

void ClientFixture::setDataSavedAt(int value) const {
    model::_UserExt::ptr ext = model::_UserExt::get();
    ext->data_saved_at = value;
    // Changing the field alters only the object in memory; save() writes it to the row. It is
    // called on the pointer object itself, hence the dot.
    ext.save();
}

}  // namespace servertest
