#pragma once

#include <string>
#include <vector>

namespace web {

/// \brief Which addresses the game's web views load, hand to the browser, or read as messages.
///
/// Pages can steer a web view anywhere (links, redirects, ad content), so every decision is made
/// on the parsed address, never on a substring of it.
class TrustedAddress {
public:
    static constexpr const char* kMessageScheme = "quillbox://";

    /// True when `address` starts with `base` ("scheme://host[:port]/path/"): the same scheme and
    /// host (either in any case), the same port, and a path that begins with the base's path.
    static bool startsWithBase(const std::string& address, const std::string& base);
    /// True when both name the same page: scheme and host in any case, the rest exactly.
    static bool isSameAddress(const std::string& address, const std::string& other);
    /// True when `address` starts with any of `bases`.
    static bool isTrusted(const std::string& address, const std::vector<std::string>& bases);
    /// Only http and https addresses may leave the game for the device's browser.
    static bool isBrowserAddress(const std::string& address);
    /// A page-to-game message ("quillbox://…"), however the host delivered it.
    static bool isGameMessage(const std::string& address);
    /// True when `text` starts with `prefix`.
    static bool hasPrefix(const std::string& text, const std::string& prefix);

    /// The game's page bases: the game web server and the company web site.
    static std::vector<std::string> pageBases();
    /// The two addresses of the banner ad page: on the game web server and on the cache server.
    static std::vector<std::string> bannerAddresses();
};

}  // namespace web
