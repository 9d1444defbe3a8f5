/*
 * Holds one server reply and answers questions about it without throwing on a wrong shape. parse
 * keeps the status code and an object body, isError judges the "result" field, and getData walks
 * down to a value on which getText adds a type check. Missing data comes back as null or false, so
 * callers test the result.
 */
#include "Util/ServerResponse.h"

#include <cmath>

#include "platform/net/HttpResponse.h"
#include "platform/net/JsonReader.h"

namespace util {

namespace {
const nlohmann::json& nullValue() {
    // Static, because getData returns references and a local null would be gone by the time the
    // caller read it.
    static const nlohmann::json value;
    return value;
}
}  // namespace

ServerResponse* ServerResponse::create() {
    auto* response = new ServerResponse();
    response->autorelease();
    return response;
}

void ServerResponse::parse(platform::HttpResponse* response) {
    if (!response) return;
    parse(response->getResponseCode(), response->getResponseData());
}

void ServerResponse::parse(long code, std::string_view body) {
    code_ = code;
    platform::JsonReader::Result read = platform::JsonReader::parse(body);
    if (read.ok && read.value.is_object()) {
        object_ = std::move(read.value);
    } else {
        // Clears what an earlier parse may have left, so old data cannot answer for a new body.
        object_ = nullptr;
    }
}

bool ServerResponse::isError() const {
    if (!object_.is_object()) return true;
    auto result = object_.find("result");
    if (result == object_.end() || !result->is_number()) return true;
    // Only the integer part counts: 0 and 0.5 are successes, 1 and -1 are errors.
    return std::trunc(result->get<double>()) != 0.0;
}

const nlohmann::json& ServerResponse::getData(std::string_view path) const {
    const nlohmann::json* value = &object_;
    std::size_t start = 0;
    // For "data/present" the first pass looks up "data" and moves start to 5; the second finds no
    // further slash, looks up "present" and stops.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view key = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!value->is_object()) return nullValue();
        auto found = value->find(std::string(key));
        if (found == value->end()) return nullValue();
        value = &*found;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return *value;
}

bool ServerResponse::getText(std::string_view path, std::string& out) const {
    const nlohmann::json& value = getData(path);
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

}  // namespace util
