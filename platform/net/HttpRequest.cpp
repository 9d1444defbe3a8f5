/*
 * Creates requests, either autoreleased or as a reference that the caller owns from the start.
 */
#include "platform/net/HttpRequest.h"

namespace platform {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

RefPtr<HttpRequest> HttpRequest::make() { return RefPtr<HttpRequest>::adopt(new HttpRequest()); }

}  // namespace platform
