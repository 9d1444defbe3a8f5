#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/Ref.h"

namespace platform {
class HttpResponse;
}

namespace util {

/// \brief One reply of the game server: the HTTP status code, a message and the reply's JSON object.
class ServerResponse : public platform::Ref {
public:
    /// Autoreleased.
    static ServerResponse* create();

    /// Keeps the status code and reads the body; a body that is not a JSON object leaves the
    /// response without an object, which makes it an error.
    void parse(platform::HttpResponse* response);
    void parse(long code, std::string_view body);

    /// True unless the top-level "result" is a number whose integer part is 0.
    bool isError() const;
    /// Walks `path` ("data/present") key by key through objects; null when a key is missing or a
    /// value on the way is not an object.
    const nlohmann::json& getData(std::string_view path) const;
    /// The text at `path`, or false when it is missing or not a text.
    bool getText(std::string_view path, std::string& out) const;

    long getCode() const { return code_; }
    void setCode(long code) { code_ = code; }
    const std::string& getMessage() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    const nlohmann::json& getObject() const { return object_; }

private:
    ServerResponse() = default;

    long code_ = 0;
    std::string message_;
    nlohmann::json object_;  // an object, or null when the body was not one
};

}  // namespace util
