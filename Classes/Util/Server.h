#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Ref.h"

namespace platform {
class HttpResponse;
}

namespace util {

class ServerResponse;

/// \brief The game's client of its own game server.
///
/// Every request is a POST to the base URL + "alchemy/api/" + the operation's path, sent through the
/// platform's HTTP client; replies come back on the main thread and end as "Server::…" events on
/// the bus. Play never waits: a failure is logged ("ServerError: %d" for a failed transfer), posted
/// as "Server::error()", and the operation is simply tried again at its next occasion.
///
/// Every reply is outside input: a body that is not a JSON object, a "result" other than 0, or a
/// required field that is missing or of the wrong type is an error reply and stores nothing. A
/// present must be an object with a numeric "id".
class Server : public platform::Ref {
public:
    static Server* getInstance();

    /// True when the device has an account: the stored `display_id` is not empty.
    static bool isRegistered();
    /// True once a login of this run succeeded (an access token is held).
    static bool isLogin();
    /// The newest app version the server named ("0.0.0" before any reply).
    static const std::string& getAppVersion();

    /// Registers a new account; a successful reply stores it and logs in at once.
    static void regist();
    /// Logs in with the stored account (registers first when there is none); a successful login
    /// uploads the player data when the last backup is 12 hours old.
    static void login();
    /// Asks for the newest app version, at most once per 7200 seconds.
    static void checkVersion();
    /// Posts "Server::getPresentList()" with an array of `model::Present`.
    static void getPresentList();
    /// Posts "Server::recbPresent()" with the received `model::Present`.
    static void receivePresent(long id);
    static void invite(const std::string& code);
    /// Reports one magic-item change (its kind and signed amount) to the server.
    static void payHistory(int kind, int num);
    /// Uploads the player database file as stored.
    static void saveGameData();

    /// Where requests go; the build setting by default.
    static void setBaseUrl(std::string url);
    static const std::string& getBaseUrl();

    using PayHistoryHandler = std::function<void(int kind, int num)>;
    /// Replaces what payHistory does (tests record reports); an empty handler restores sending.
    static void setPayHistoryHandler(PayHistoryHandler handler);

    /// The header lines of every request, in order.
    static std::vector<std::string> buildHeaders();
    /// "name=value&…" with every value percent-encoded.
    static std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields);
    /// Forgets what this run learnt (tokens, version, times), as a new process starts.
    static void resetSession();

    using Handler = std::function<void(ServerResponse*)>;

private:
    Server();

    void send(const std::string& path, const std::string* body, Handler onSuccess);
    void sendMultiPart(const std::string& path, const std::string& fileName, std::string bytes, Handler onSuccess);
    void dispatch(platform::HttpResponse* response, const Handler& onSuccess);
    static void postError(ServerResponse* response);
    static void post(const char* key, platform::Ref* object = nullptr);
    static bool storeAccount(const std::string& id, const std::string& token);
    static void markSaved();

    std::string baseUrl_;
    std::string userId_;
    std::string inviteId_;
    std::string accessToken_;
    std::string appVersion_ = "0.0.0";
    long versionTime_ = 0;
    bool versionPending_ = false;
    bool uploadPending_ = false;
    bool registerPending_ = false;
    PayHistoryHandler payHistoryHandler_;
};

}  // namespace util
