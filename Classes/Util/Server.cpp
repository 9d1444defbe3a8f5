/*
 * Turns game operations into POST requests and turns their replies into events. Operations build
 * an optional body and hand it to send or sendMultiPart with a success handler; each request
 * returns through dispatch, which clears the matching pending flag, sorts out failures and only
 * then runs the handler. The one instance holds the session: user id, access token, server version
 * and pending flags. Registering stores an account and then logs in, login reads that stored
 * account, and a successful login fills the identity that buildHeaders adds to later requests.
 */
#include "Util/Server.h"

#include <BuildSettings.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <utility>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Mapping/Transaction.h"
#include "Model/PlayerRecord.h"
#include "Model/Present.h"
#include "Model/_UserExt.h"
#include "Util/ServerResponse.h"
#include "Util/Util.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/files/FileUtils.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace util {

namespace {

constexpr const char* kApiPrefix = "alchemy/api/";
constexpr long kVersionInterval = 7200;

// A header value must stay on its line: control characters from the host are dropped.
std::string headerSafe(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and fail the 0x20
        // test; the cast keeps UTF-8 text whole.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) out.push_back(c);
    }
    return out;
}

// A present the game can tell apart and receive: an object with a numeric "id".
bool wellFormedPresent(const nlohmann::json& element) {
    if (!element.is_object()) return false;
    // The number 12 passes, while the text "12" or a missing id does not.
    auto id = element.find("id");
    return id != element.end() && id->is_number();
}

// An identity the server hands out goes into later headers and forms: it must be a non-empty text
// without control characters.
bool identityText(const ServerResponse* response, const char* path, std::string& out) {
    // Read into a local first, so a rejected value leaves the caller's string as it was.
    std::string text;
    if (!response->getText(path, text) || text.empty()) return false;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    out = std::move(text);
    return true;
}

}  // namespace

Server* Server::getInstance() {
    // Never destroyed: replies may still arrive while the process ends.
    static Server* server = new Server();
    return server;
}

Server::Server() : baseUrl_(settings::kServerBaseUrl) {}

bool Server::isRegistered() {
    model::_UserExt::ptr ext = model::_UserExt::get();
    return ext && !ext->display_id.empty();
}

bool Server::isLogin() { return !getInstance()->accessToken_.empty(); }

const std::string& Server::getAppVersion() { return getInstance()->appVersion_; }

void Server::setBaseUrl(std::string url) { getInstance()->baseUrl_ = std::move(url); }

const std::string& Server::getBaseUrl() { return getInstance()->baseUrl_; }

void Server::setPayHistoryHandler(PayHistoryHandler handler) {
    getInstance()->payHistoryHandler_ = std::move(handler);
}

// Puts the session fields back to their starting values but keeps the base URL and the pay history
// handler, which are configuration. With versionTime_ at 0, the next checkVersion sees a very old
// answer and asks at once.
void Server::resetSession() {
    Server* s = getInstance();
    s->userId_.clear();
    s->inviteId_.clear();
    s->accessToken_.clear();
    s->appVersion_ = "0.0.0";
    s->versionTime_ = 0;
    s->versionPending_ = false;
    s->uploadPending_ = false;
    s->registerPending_ = false;
    Util::setServerAppVersion(std::string());
}

std::vector<std::string> Server::buildHeaders() {
    Server* s = getInstance();
    std::vector<std::string> headers;
    headers.push_back("User-Agent: alchemy(" + headerSafe(Util::getOSName()) + "/" + headerSafe(Util::getDeviceName()) +
                      "/" + headerSafe(Util::getAppVersion()) + ")");
    // The identity goes out as a pair or not at all. Before a login of this run both strings are
    // empty, so registering and the first login are sent with the User-Agent line alone.
    if (!s->userId_.empty() && !s->accessToken_.empty()) {
        headers.push_back("x-user-id: " + s->userId_);
        headers.push_back("x-user-token:" + s->accessToken_);
    }
    return headers;
}

// Only values are encoded; names are copied as written, so they must already be fit for a form.
// The pairs {"id", "a&b"} and {"os", "x"} become "id=a%26b&os=x", where the encoded "&" cannot be
// taken for a separator. An empty list gives an empty body.
std::string Server::formBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body.push_back('&');
        body += name;
        body.push_back('=');
        body += platform::FormEncoding::encode(value);
    }
    return body;
}

// --- operations ---

void Server::regist() {
    // One registration at a time: a second would make a second account and orphan the first.
    Server* s = getInstance();
    if (s->registerPending_) return;
    // Set before sending and cleared in dispatch by the "auth/register" tag, on success and
    // failure alike, so a failed attempt does not block the next one.
    s->registerPending_ = true;
    const std::string body = formBody(
        {{"id", Util::getUniqueueId()}, {"os", Util::getOSName()}, {"device", Util::getDeviceName()}});
    getInstance()->send("auth/register", &body, [](ServerResponse* response) {
        std::string id;
        std::string token;
        // Both values must pass before anything is stored, because an account with only one of
        // them could not log in.
        if (!identityText(response, "data/id", id) || !identityText(response, "data/token", token)) {
            postError(response);
            return;
        }
        // The store has to succeed before login() runs, since login() reads the id and token back
        // from the stored record. It fails when there is no record to write to.
        if (!storeAccount(id, token)) {
            postError(response);
            return;
        }
        post("Server::regist()");
        login();
    });
}

void Server::login() {
    model::_UserExt::ptr ext = model::_UserExt::get();
    // With no player record there is nowhere to read or keep an account, so the call ends without
    // a request or an event.
    if (!ext) return;
    // Without an account a login cannot succeed; registering is what the next occasion needs.
    if (ext->display_id.empty()) {
        regist();
        return;
    }
    // The stored token is sent here to obtain a session token. The one in the reply is kept in
    // memory only, and the stored login_token stays unchanged.
    const std::string body =
        formBody({{"id", ext->display_id}, {"token", ext->login_token}, {"uid", Util::getUniqueueId()}});
    getInstance()->send("auth/login", &body, [](ServerResponse* response) {
        Server* s = getInstance();
        std::string id;
        std::string token;
        if (!identityText(response, "data/id", id) || !identityText(response, "data/token", token)) {
            postError(response);
            return;
        }
        // These two are set before saveGameData() below, because the upload builds its headers
        // from them.
        s->userId_ = std::move(id);
        s->accessToken_ = std::move(token);
        std::string text;
        // The invite id and the version are optional: when a reply lacks one, the value already
        // held stays and the login still counts.
        if (response->getText("data/inviteId", text)) s->inviteId_ = text;
        if (response->getText("data/app_version_android", text)) {
            s->appVersion_ = text;
            Util::setServerAppVersion(text);
        }
        model::_UserExt::ptr ext = model::_UserExt::get();
        if (ext && ext->canSave()) saveGameData();
        // The login reply can name the version too, so it counts as a version check and holds
        // checkVersion back for the next interval.
        s->versionTime_ = Util::getUnixtime();
        post("Server::login()");
    });
}

void Server::checkVersion() {
    Server* s = getInstance();
    // The comparison is strict: with versionTime_ at 10000, a call at 17200 is still skipped and
    // one at 17201 asks. A failed request leaves versionTime_ alone, so the next call may ask
    // again once the pending flag is cleared.
    if (s->versionPending_ || Util::getUnixtime() - s->versionTime_ <= kVersionInterval) return;
    s->versionPending_ = true;
    getInstance()->send("version", nullptr, [](ServerResponse* response) {
        Server* s = getInstance();
        std::string text;
        if (response->getText("data/app_version_android", text)) {
            s->appVersion_ = text;
            Util::setServerAppVersion(text);
        }
        // Moved even when the reply names no version, so such a reply also waits out the interval.
        s->versionTime_ = Util::getUnixtime();
    });
}

void Server::getPresentList() {
    getInstance()->send("present/list", nullptr, [](ServerResponse* response) {
        const nlohmann::json& list = response->getData("data/present");
        // A missing "data/present" comes back as JSON null and fails this test, while an empty
        // array passes and is posted as an empty list.
        if (!list.is_array()) {
            postError(response);
            return;
        }
        platform::Array* presents = platform::Array::create();
        for (const nlohmann::json& element : list) {
            // One malformed element rejects the whole reply, so listeners get either the full list
            // or an error, not a shortened list.
            if (!wellFormedPresent(element)) {
                postError(response);
                return;
            }
            presents->addObject(model::Present::create(element));
        }
        post("Server::getPresentList()", presents);
    });
}

void Server::receivePresent(long id) {
    // A decimal number has only digits and perhaps a minus sign, so it needs no form encoding.
    const std::string body = "id=" + std::to_string(id);
    getInstance()->send("present/recv", &body, [](ServerResponse* response) {
        const nlohmann::json& list = response->getData("data/present");
        // The empty test must come before front(), which is undefined on an empty array. Only the
        // first element is used.
        if (!list.is_array() || list.empty() || !wellFormedPresent(list.front())) {
            postError(response);
            return;
        }
        post("Server::recbPresent()", model::Present::create(list.front()));
    });
}

void Server::invite(const std::string& code) {
    const std::string body = formBody({{"invite", code}});
    getInstance()->send("user/invite", &body, [](ServerResponse*) { post("Server::invite()"); });
}

void Server::payHistory(int kind, int num) {
    Server* s = getInstance();
    // An installed handler takes the report over completely: no request is sent and no event is
    // posted from here.
    if (s->payHistoryHandler_) {
        s->payHistoryHandler_(kind, num);
        return;
    }
    const std::string body = "type=" + std::to_string(kind) + "&num=" + std::to_string(num);
    s->send("user/pay", &body, [](ServerResponse*) { post("Server::payHistory()"); });
}

void Server::saveGameData() {
    Server* s = getInstance();
    if (s->uploadPending_) return;
    const std::string path = manager::DataManager::sharedManager()->getGameDataPath();
    std::optional<std::string> read = platform::FileUtils::shared().getDataFromFile(path);
    // This return comes before the pending flag is set. Only a reply or resetSession clears that
    // flag, so setting it earlier would block later uploads after a failed read.
    if (!read || read->empty()) {
        PLATFORM_LOG_ERROR("Server: the player data file cannot be read for the backup");
        return;
    }
    s->uploadPending_ = true;
    // Only the last path component is sent, so "/files/game.db" is uploaded as "game.db".
    const std::string fileName = std::filesystem::path(path).filename().string();
    s->sendMultiPart("user/data/save", fileName, std::move(*read), [](ServerResponse*) {
        // Only a backup the server accepted counts: a failed one is tried at the next login.
        markSaved();
        post("Server::saveData()");
    });
}

// --- plumbing ---

void Server::send(const std::string& path, const std::string* body, Handler onSuccess) {
    platform::RefPtr<platform::HttpRequest> request = platform::HttpRequest::make();
    request->setUrl(baseUrl_ + kApiPrefix + path);
    request->setRequestType(platform::HttpRequest::Type::Post);
    request->setHeaders(buildHeaders());
    if (body) request->setRequestData(*body);
    request->setTag(path);
    // The callback holds a bare this, which stays valid because the single instance is never
    // destroyed.
    request->setResponseCallback(
        [this, onSuccess = std::move(onSuccess)](platform::HttpResponse* response) { dispatch(response, onSuccess); });
    platform::HttpClient::getInstance().send(request.get());
}

void Server::sendMultiPart(const std::string& path, const std::string& fileName, std::string bytes,
                           Handler onSuccess) {
    platform::RefPtr<platform::HttpRequest> request = platform::HttpRequest::make();
    request->setUrl(baseUrl_ + kApiPrefix + path);
    request->setRequestType(platform::HttpRequest::Type::Post);
    request->setHeaders(buildHeaders());
    // The file travels as one part named "upload_data"; its bytes are moved in to spare a second
    // copy of the file.
    request->addPart({"upload_data", fileName, "application/octet-stream", std::move(bytes)});
    request->setTag(path);
    request->setResponseCallback(
        [this, onSuccess = std::move(onSuccess)](platform::HttpResponse* response) { dispatch(response, onSuccess); });
    platform::HttpClient::getInstance().send(request.get());
}

// The common end of both send methods. The pending flags are cleared before anything else, so they
// are released whichever way the reply ends, and a handler or an error listener can start the same
// operation again.
void Server::dispatch(platform::HttpResponse* response, const Handler& onSuccess) {
    const std::string& tag = response->getHttpRequest()->getTag();
    if (tag == "version") versionPending_ = false;
    if (tag == "user/data/save") uploadPending_ = false;
    if (tag == "auth/register") registerPending_ = false;

    if (!response->isSucceed()) {
        // A warning: an unreachable server is a condition of the moment, and play goes on.
        PLATFORM_LOG_WARN("ServerError: %d", static_cast<int>(response->getResponseCode()));
        // A failed transfer has no body worth parsing, so listeners get a response that carries
        // only the status code and a fixed message.
        ServerResponse* failed = ServerResponse::create();
        failed->setCode(response->getResponseCode());
        failed->setMessage("ServerError");
        postError(failed);
        return;
    }
    ServerResponse* parsed = ServerResponse::create();
    parsed->parse(response);
    if (parsed->isError()) {
        // The server's own message is optional; without one the error is posted with an empty
        // message.
        std::string message;
        if (parsed->getText("data/message", message)) parsed->setMessage(message);
        postError(parsed);
        return;
    }
    try {
        onSuccess(parsed);
    } catch (const std::exception& error) {
        // A store that fails (the player database) must not take the frame loop down with it.
        PLATFORM_LOG_ERROR("Server: handling the reply to %s failed: %s", tag.c_str(), error.what());
        postError(parsed);
    }
}

void Server::postError(ServerResponse* response) { post("Server::error()", response); }

void Server::post(const char* key, platform::Ref* object) {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(key, object));
}

bool Server::storeAccount(const std::string& id, const std::string& token) {
    marrowdin::Database& db = model::PlayerRecord::connection();
    return marrowdin::Transaction::run(db, [&] {
        // The record is fetched inside the transaction, and the id and token go out in one save,
        // so a stored id is not left beside the token of another account.
        model::_UserExt::ptr ext = model::_UserExt::get();
        if (!ext) return false;
        ext->display_id = id;
        ext->login_token = token;
        ext->updated_at = model::PlayerRecord::now();
        ext.save();
        return true;
    });
}

// Stamps the time of the last accepted backup. Without a player record nothing is stamped, and the
// caller is not told.
void Server::markSaved() {
    marrowdin::Database& db = model::PlayerRecord::connection();
    marrowdin::Transaction::run(db, [] {
        model::_UserExt::ptr ext = model::_UserExt::get();
        if (!ext) return false;
        ext->data_saved_at = model::PlayerRecord::now();
        ext.save();
        return true;
    });
}

}  // namespace util
