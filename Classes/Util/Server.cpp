#include "Util/Server.h"

#include <utility>

#include "Model/_UserExt.h"

namespace util {

Server::PayHistoryHandler& Server::payHistoryHandler() {
    static auto* handler = new PayHistoryHandler();
    return *handler;
}

bool Server::isRegistered() {
    model::_UserExt::ptr ext = model::_UserExt::get();
    return ext && !ext->display_id.empty();
}

void Server::login() {}

void Server::regist() {}

void Server::payHistory(int kind, int num) {
    if (payHistoryHandler()) payHistoryHandler()(kind, num);
}

void Server::setPayHistoryHandler(PayHistoryHandler handler) {
    payHistoryHandler() = std::move(handler);
}

}  // namespace util
