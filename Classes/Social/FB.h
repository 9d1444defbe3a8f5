#pragma once

#include <string>

namespace social {

/// \brief Sharing on the social network through its feed dialog in the device browser.
class FB {
public:
    static bool isAvailable() { return true; }
    static bool login() { return isAvailable(); }
    /// Opens the feed dialog with the promotional message and the game's page.
    static void sendShare();
    /// The address `sendShare` opens; every value in it is percent-encoded.
    static std::string shareUrl();
};

}  // namespace social
