/*
 * Answers the game client's HTTP requests by checking them, calling Store and wrapping the outcome
 * as JSON. The constructor prepares the data directory, the store and the server, then registers
 * the handlers; after that the caller runs bind, listen and finally stop. A client registers to
 * get an id and a login token, trades them at login for an access token, and sends that one in
 * headers to the handlers that call authenticate. httplib runs handlers on worker threads, so they
 * only read options_ and leave locking to Store.
 */
#include "GameServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

#include "Secrets.h"
#include "WebPages.h"

namespace gameserver {

namespace {

using nlohmann::json;

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

void reply(httplib::Response& response, const json& data, int status = 200) {
    response.status = status;
    response.set_content(json{{"result", 0}, {"data", data}}.dump(), "application/json");
}

// The default status stays 200 because a request turned down by a game rule is still a normal
// answer; the client has to look at "result". Callers pass 401, 413 or 500 for the other cases.
void refuse(httplib::Response& response, const std::string& message, int status = 200) {
    response.status = status;
    response.set_content(json{{"result", 1}, {"data", {{"message", message}}}}.dump(), "application/json");
}

json presentJson(const Store::Present& p, const std::string& userId) {
    (void)userId;
    return json{{"id", p.id},       {"userId", p.userId},     {"itemId", p.itemId},     {"num", p.num},
                {"title", p.title}, {"createdAt", p.createdAt}, {"expireAt", p.expireAt}, {"receivedAt", p.receivedAt}};
}

// A whole decimal integer within int range, or false.
bool intParam(const httplib::Request& request, const char* name, long long low, long long high, long long& out) {
    if (!request.has_param(name)) return false;
    const std::string text = request.get_param_value(name);
    // Twenty characters hold the longest 64-bit value, a sign and 19 digits, so longer text is
    // dropped before it is parsed.
    if (text.empty() || text.size() > 20) return false;
    std::size_t used = 0;
    try {
        out = std::stoll(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    // stoll stops at the first character it cannot use, so "12x" gives 12 with used = 2 against a
    // size of 3 and is refused. `out` may already be written when this returns false, so callers
    // use it only on true.
    return used == text.size() && out >= low && out <= high;
}

}  // namespace

GameServer::GameServer(Options options) : options_(std::move(options)) {
    // The parameter has been moved from, so everything from here on reads options_. Creating
    // "backups" also creates dataDir itself, which must exist before SQLite can open its file
    // there.
    std::filesystem::create_directories(options_.dataDir / "backups");
    store_ = std::make_unique<Store>((options_.dataDir / "server.sqlite3").string());
    http_ = std::make_unique<httplib::Server>();
    // Room for the multipart framing around the largest backup allowed.
    http_->set_payload_max_length(options_.maxBackupBytes + 64 * 1024);
    // Idle connections close soon, so a stop does not wait long for kept-alive clients.
    http_->set_keep_alive_timeout(1);
    // The handlers capture `this` and use store_, so they are registered once the store exists.
    routes();
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// complete type to delete it. Members go in reverse order, so http_ and its handlers are destroyed
// before the store_ they use.
GameServer::~GameServer() = default;

int GameServer::bind(const std::string& host, int port) {
    if (port == 0) return http_->bind_to_any_port(host.c_str());
    return http_->bind_to_port(host.c_str(), port) ? port : -1;
}

// Needs a successful bind first, and blocks the calling thread until the server is stopped.
void GameServer::listen() { http_->listen_after_bind(); }

void GameServer::stop() { http_->stop(); }

void GameServer::log(const std::string& line) const {
    if (!options_.quiet) std::fprintf(stderr, "alchemy-server: %s\n", line.c_str());
}

// Looks the account up by its public id and checks the token against the digest stored by the
// latest login. The returned account supplies the rowId that handlers pass to Store, so a request
// cannot choose another account's row.
std::optional<Store::Account> GameServer::authenticate(const httplib::Request& request) {
    const std::string id = request.get_header_value("x-user-id");
    const std::string token = request.get_header_value("x-user-token");
    if (id.empty() || token.empty()) return std::nullopt;
    std::optional<Store::Account> account = store_->findAccount(id);
    // The digest of any token is compared, so a missing account costs the same time as a bad token.
    const std::string expected = account ? account->accessDigest : std::string(64, '0');
    // The comparison stands first so that short-circuiting does not skip it for an unknown id. An
    // account that has registered but never logged in has an empty access digest and is refused.
    if (!Secrets::equalConstantTime(Secrets::digest(token), expected) || !account || account->accessDigest.empty())
        return std::nullopt;
    return account;
}

void GameServer::routes() {
    const std::string api = "/alchemy/api/";
    httplib::Server& http = *http_;

    http.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        // Path and status only: headers and bodies carry tokens and the player's data.
        log(request.method + " " + request.path + " " + std::to_string(response.status));
    });
    http.set_exception_handler([this](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        try {
            // Rethrowing is the way to get at the message inside an exception_ptr. The text goes
            // to the log only; the client gets a fixed message.
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log(std::string("request failed: ") + e.what());
        }
        refuse(response, "server error", 500);
    });

    WebPages::addRoutes(http);

    http.Post(api + "auth/register", [this](const httplib::Request& request, httplib::Response& response) {
        // Each random byte becomes two hex characters: 16 for the id, 64 for the login token and 8
        // for the invite code. Should an id or code already be taken, the table's UNIQUE rule
        // makes createAccount throw and the client gets the 500 reply.
        const std::string displayId = Secrets::randomHex(8);
        const std::string loginToken = Secrets::randomHex(32);
        const std::string inviteId = Secrets::randomHex(4);
        store_->createAccount(displayId, Secrets::digest(loginToken), inviteId, request.get_param_value("os"),
                              request.get_param_value("device"), now());
        // The one time the login token leaves the server: the store has just its digest, so a
        // client that loses the token cannot be sent it again.
        reply(response, {{"id", displayId}, {"token", loginToken}});
    });

    http.Post(api + "auth/login", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string id = request.get_param_value("id");
        const std::string token = request.get_param_value("token");
        std::optional<Store::Account> account = id.empty() ? std::nullopt : store_->findAccount(id);
        // A SHA-256 digest is 64 hex characters, so the filler has the same length and the
        // comparison runs in full for an unknown id too. The account check after it still refuses
        // the request.
        const std::string expected = account ? account->loginDigest : std::string(64, '0');
        if (!Secrets::equalConstantTime(Secrets::digest(token), expected) || !account) {
            refuse(response, "unknown account or token");
            return;
        }
        const std::string accessToken = Secrets::randomHex(32);
        // There is one access digest per account, so a new login replaces it and the token of an
        // earlier login stops working.
        store_->setAccessDigest(account->rowId, Secrets::digest(accessToken));
        reply(response, {{"id", account->displayId},
                         {"token", accessToken},
                         {"inviteId", account->inviteId},
                         {"app_version_android", options_.appVersion}});
    });

    http.Post(api + "version", [this](const httplib::Request&, httplib::Response& response) {
        reply(response, {{"app_version_android", options_.appVersion}});
    });

    http.Post(api + "present/list", [this](const httplib::Request& request, httplib::Response& response) {
        auto account = authenticate(request);
        if (!account) return refuse(response, "not logged in", 401);
        json list = json::array();
        // Uses the current time as the expiry limit; listing marks nothing as received, so the
        // same presents come back until present/recv takes them.
        for (const Store::Present& p : store_->listPresents(account->rowId, now())) list.push_back(presentJson(p, account->displayId));
        reply(response, {{"present", list}});
    });

    http.Post(api + "present/recv", [this](const httplib::Request& request, httplib::Response& response) {
        auto account = authenticate(request);
        if (!account) return refuse(response, "not logged in", 401);
        long long id = 0;
        if (!intParam(request, "id", 1, INT64_MAX, id)) return refuse(response, "bad present id");
        std::optional<Store::Present> present = store_->receivePresent(account->rowId, id, now());
        // One message covers an id that does not exist, a present meant for another account, an
        // expired one and one this account has already received.
        if (!present) return refuse(response, "no such present");
        reply(response, {{"present", json::array({presentJson(*present, account->displayId)})}});
    });

    http.Post(api + "user/invite", [this](const httplib::Request& request, httplib::Response& response) {
        auto account = authenticate(request);
        if (!account) return refuse(response, "not logged in", 401);
        switch (store_->useInvite(account->rowId, request.get_param_value("invite"), now())) {
        // json::object() makes "data" an empty object; a default-constructed json would be sent as
        // null.
        case Store::InviteResult::Ok: return reply(response, json::object());
        case Store::InviteResult::Unknown: return refuse(response, "unknown invite code");
        case Store::InviteResult::Own: return refuse(response, "own invite code");
        case Store::InviteResult::AlreadyUsed: return refuse(response, "an invite code was already used");
        }
    });

    http.Post(api + "user/pay", [this](const httplib::Request& request, httplib::Response& response) {
        auto account = authenticate(request);
        if (!account) return refuse(response, "not logged in", 401);
        long long type = 0;
        long long num = 0;
        // `num` may be negative, while `type` may not. Both ranges fit in an int, so the casts
        // below lose nothing.
        if (!intParam(request, "type", 0, INT32_MAX, type) || !intParam(request, "num", INT32_MIN, INT32_MAX, num))
            return refuse(response, "bad report");
        store_->addPayReport(account->rowId, static_cast<int>(type), static_cast<int>(num), now());
        reply(response, json::object());
    });

    http.Post(api + "user/data/save", [this](const httplib::Request& request, httplib::Response& response) {
        auto account = authenticate(request);
        if (!account) return refuse(response, "not logged in", 401);
        if (!request.has_file("upload_data")) return refuse(response, "no upload_data");
        const std::string& bytes = request.get_file_value("upload_data").content;
        if (bytes.empty()) return refuse(response, "empty backup");
        // The payload limit set in the constructor is 64 KiB wider than this one, so a file
        // slightly over the maximum can still arrive and is refused here by its exact size.
        if (bytes.size() > options_.maxBackupBytes) return refuse(response, "backup too large", 413);
        // The file is named by the account's row number, never by anything the request says.
        const std::filesystem::path dir = options_.dataDir / "backups";
        const std::filesystem::path target = dir / (std::to_string(account->rowId) + ".sqlite3");
        // The upload is written beside the target and then renamed over it, so the existing backup
        // is never opened for writing. Both paths share a directory because a rename works only
        // within one file system.
        const std::filesystem::path temp = dir / (std::to_string(account->rowId) + ".tmp");
        {
            // The enclosing block closes the stream, and so flushes its buffer, before the rename.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) return refuse(response, "cannot store backup", 500);
        }
        std::error_code error;
        std::filesystem::rename(temp, target, error);
        if (error) return refuse(response, "cannot store backup", 500);
        // Recorded after the rename, so a backup that could not be moved into place leaves the
        // earlier size and time in the table.
        store_->recordBackup(account->rowId, static_cast<std::int64_t>(bytes.size()), now());
        reply(response, json::object());
    });
}

}  // namespace gameserver
