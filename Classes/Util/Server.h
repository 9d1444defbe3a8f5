#pragma once

#include <functional>

namespace util {

/// \brief The game server client.
///
/// For now only the magic-item report exists, as a seam: it does nothing until the server client
/// fills it in (or a test installs a handler).
class Server {
public:
    using PayHistoryHandler = std::function<void(int kind, int num)>;

    /// Reports one magic-item change (its kind and signed amount) to the server.
    static void payHistory(int kind, int num);
    /// Replaces what payHistory does; an empty handler restores doing nothing.
    static void setPayHistoryHandler(PayHistoryHandler handler);

private:
    static PayHistoryHandler& payHistoryHandler();
};

}  // namespace util
