#pragma once

#include <functional>

namespace util {

/// \brief The game server client.
///
/// For now the requests are seams: they send nothing until the server client fills them in (or a
/// test installs a handler). Queries about the stored account read the player data for real.
class Server {
public:
    /// True when the device has an account: the stored `display_id` is not empty.
    static bool isRegistered();
    /// Starts logging in with the stored account; sends nothing yet.
    static void login();
    /// Starts registering a new account (which logs in on success); sends nothing yet.
    static void regist();

    using PayHistoryHandler = std::function<void(int kind, int num)>;

    /// Reports one magic-item change (its kind and signed amount) to the server.
    static void payHistory(int kind, int num);
    /// Replaces what payHistory does; an empty handler restores doing nothing.
    static void setPayHistoryHandler(PayHistoryHandler handler);

private:
    static PayHistoryHandler& payHistoryHandler();
};

}  // namespace util
