#include "Util/Server.h"

#include <utility>

namespace util {

Server::PayHistoryHandler& Server::payHistoryHandler() {
    static auto* handler = new PayHistoryHandler();
    return *handler;
}

void Server::payHistory(int kind, int num) {
    if (payHistoryHandler()) payHistoryHandler()(kind, num);
}

void Server::setPayHistoryHandler(PayHistoryHandler handler) {
    payHistoryHandler() = std::move(handler);
}

}  // namespace util
