#pragma once

#include <string>

namespace social {

/// \brief Sharing a short post through the post-intent page in the device browser.
class Twitter {
public:
    static bool isAvailable() { return true; }
    static bool login() { return isAvailable(); }
    static void sendShare();
    /// The address `sendShare` opens; the message and link are percent-encoded.
    static std::string shareUrl();
};

}  // namespace social
