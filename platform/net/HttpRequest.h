#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

namespace platform {

class HttpResponse;

/// \brief One HTTP request: a POST (or GET) of a URL with ordered header lines and a body.
///
/// The body is either plain bytes (`setRequestData`, sent as a form unless a Content-Type header is
/// given) or, when parts were added, a multipart/form-data body built by the client.
class HttpRequest : public Ref {
public:
    enum class Type { Get, Post };

    struct Part {
        std::string name;
        std::string fileName;  // empty: a plain field
        std::string contentType;
        std::string data;
    };

    using Callback = std::function<void(HttpResponse*)>;

    static HttpRequest* create();
    /// An owned request, not in the autorelease pool: for a caller that hands it to the client at
    /// once, so that no object waits for the end of a frame that may never come.
    static RefPtr<HttpRequest> make();

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }
    /// Whole header lines ("Name: value"), sent in this order.
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setRequestData(std::string data) { data_ = std::move(data); }
    const std::string& getRequestData() const { return data_; }
    void addPart(Part part) { parts_.push_back(std::move(part)); }
    const std::vector<Part>& getParts() const { return parts_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }
    /// Called on the main thread with the response, in the order the replies arrived.
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }

private:
    HttpRequest() = default;

    Type type_ = Type::Post;
    std::string url_;
    std::vector<std::string> headers_;
    std::string data_;
    std::vector<Part> parts_;
    std::string tag_;
    Callback callback_;
};

}  // namespace platform
