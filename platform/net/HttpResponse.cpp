/*
 * Builds a response, taking over the body and error text by move, and leaves it to the autorelease
 * pool; whoever keeps it longer must retain it.
 */
#include "platform/net/HttpResponse.h"

#include <utility>

namespace platform {

HttpResponse* HttpResponse::create(HttpRequest* request, bool succeed, long responseCode, std::string data,
                                   std::string errorBuffer) {
    auto* response = new HttpResponse();
    response->request_ = request;
    response->succeed_ = succeed;
    response->responseCode_ = responseCode;
    response->data_ = std::move(data);
    response->errorBuffer_ = std::move(errorBuffer);
    response->autorelease();
    return response;
}

}  // namespace platform
