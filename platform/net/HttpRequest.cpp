#include "platform/net/HttpRequest.h"

namespace platform {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

}  // namespace platform
