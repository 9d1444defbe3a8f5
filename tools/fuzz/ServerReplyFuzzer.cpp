// Feeds arbitrary replies to the game server client: the first byte picks the operation and the
// status code, the rest is the body. Besides crashes and hangs it checks that an operation only
// succeeds on a reply that carries what the operation needs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Event/IEventListener.h"
#include "Model/_UserExt.h"
#include "Util/Server.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostBridge.h"
#include "platform/net/HttpClient.h"

namespace {

// Counts events without looking at them. It is registered for the success keys only, so a count
// above zero means that an operation reported success.
class Successes : public platform::Ref, public event::IEventListener {
public:
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event*) override { ++count; }
    int count = 0;
};

Successes* gSuccesses = nullptr;
// The reply served by the fake transport, which reads body and code when a request is made; both
// must be set before the operation starts.
std::string gBody;
long gCode = 200;

// Wants a non-empty string without control characters: "D1" passes, while "", a number or "a\n"
// fail. The bytes are read as unsigned, so UTF-8 letters pass.
bool identity(const nlohmann::json& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_string() || it->get<std::string>().empty()) return false;
    for (unsigned char c : it->get<std::string>()) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// With needOne the list must have an entry and only the first is checked; without it an empty list
// is fine but all entries are checked. So [{"id":1},{}] passes with needOne and fails without.
bool presentList(const nlohmann::json& data, bool needOne) {
    auto it = data.find("present");
    if (it == data.end() || !it->is_array() || (needOne && it->empty())) return false;
    for (const auto& p : *it) {
        // contains() must come first: operator[] on a const object has undefined behaviour for a
        // missing key.
        if (!p.is_object() || !p.contains("id") || !p["id"].is_number()) return false;
        if (needOne) break;
    }
    return true;
}

// What each operation needs of a reply to succeed.
bool acceptable(int op) {
    if (gCode < 200 || gCode >= 300) return false;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and fails the next test.
    nlohmann::json reply = nlohmann::json::parse(gBody, nullptr, false);
    if (!reply.is_object() || !reply.contains("result") || !reply["result"].is_number()) return false;
    const double result = reply["result"].get<double>();
    // Accepts the numbers that become 0 when cut to an integer: 0.5 and -0.9 pass, 1 and -1 do
    // not.
    if (result <= -1.0 || result >= 1.0) return false;
    // The version check needs no "data" object, only a good status and result.
    if (op == 3) return true;
    if (!reply.contains("data") || !reply["data"].is_object()) return false;
    const nlohmann::json& data = reply["data"];
    switch (op) {
    case 0:
    case 1: return identity(data, "id") && identity(data, "token");
    case 2: return presentList(data, false);
    default: return presentList(data, true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("alchemy-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    platform::FileUtils::shared().setSearchPaths({std::string(ALCHEMY_ASSETS_DIR) + "/resources-small/"});
    // The process id in the folder name keeps fuzzers running side by side from sharing stored
    // files.
    platform::FileUtils::shared().setWritablePath(folder.string() + "/");
    static platform::DesktopHost host(platform::HostBridge::shared(), {folder.string() + "/", "1.0.0", false});
    platform::Log::setSink([](platform::LogLevel, const std::string&) {});
    model::_UserExt::get();
    gSuccesses = new Successes();
    for (const char* key : {"Server::regist()", "Server::login()", "Server::getPresentList()", "Server::recbPresent()"})
        event::EventManager::sharedManager()->addListener(key, gSuccesses);
    platform::HttpClient& client = platform::HttpClient::getInstance();
    // The notifier does nothing; replies are handed out where the test calls dispatchResponses,
    // which lets it look at the count between two rounds.
    client.setNotifier([] {});
    client.setFakeTransport([](platform::HttpRequest*) { return platform::HttpClient::FakeReply{true, gCode, gBody}; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const long kCodes[] = {200, 200, 200, 204, 301, 404, 500, 0};
    // One byte gives both choices: 17 means operation 17 % 5 = 2 and code index 17 / 5 = 3, a 204.
    // Code 200 fills three of the eight slots, so the success paths are reached more often.
    const int op = data[0] % 5;
    gCode = kCodes[(data[0] / 5) % 8];
    gBody.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    // Register from no account; every other operation acts for a stored one.
    const bool wantAccount = op != 0;
    // The stored account survives from one input to the next, and an earlier register may have
    // changed it. It is rewritten only when it does not fit this operation.
    if (util::Server::isRegistered() != wantAccount) {
        model::_UserExt::ptr ext = model::_UserExt::get();
        ext->display_id = wantAccount ? "D1" : "";
        ext->login_token = wantAccount ? "L1" : "";
        ext.save();
    }
    // Cleared after the account change, so only events from the operation itself are counted.
    gSuccesses->count = 0;
    switch (op) {
    case 0: util::Server::regist(); break;
    case 1: util::Server::login(); break;  // registers when there is no account
    case 2: util::Server::getPresentList(); break;
    case 3: util::Server::checkVersion(); break;
    default: util::Server::receivePresent(1); break;
    }
    // Successes chain (register, then login): only the first reply is this input's.
    platform::HttpClient::getInstance().dispatchResponses();
    if (gSuccesses->count > 0 && !acceptable(op)) std::abort();
    // Takes the replies to follow-up requests, after the check so that they cannot affect it, and
    // before the next input changes the body and code.
    platform::HttpClient::getInstance().dispatchResponses();
    util::Server::resetSession();
    platform::AutoreleasePool::shared().drain();
    return 0;
}
