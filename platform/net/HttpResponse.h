#pragma once

#include <string>

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/net/HttpRequest.h"

namespace platform {

/// \brief What came back for one request.
///
/// `isSucceed` is false when the transfer failed (no connection, a timeout, a reply too large) or
/// the status code is not 2xx; the code is then the status, or 0 when none arrived.
class HttpResponse : public Ref {
public:
    static HttpResponse* create(HttpRequest* request, bool succeed, long responseCode, std::string data,
                                std::string errorBuffer);

    HttpRequest* getHttpRequest() const { return request_.get(); }
    bool isSucceed() const { return succeed_; }
    long getResponseCode() const { return responseCode_; }
    const std::string& getResponseData() const { return data_; }
    const std::string& getErrorBuffer() const { return errorBuffer_; }

private:
    HttpResponse() = default;

    RefPtr<HttpRequest> request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::string data_;
    std::string errorBuffer_;
};

}  // namespace platform
