/*
 * Decides what may be done with an address by cutting it into scheme, authority and rest, then
 * comparing the pieces. The base, same-page and browser checks go through split and refuse an
 * address it cannot cut; the game message check looks only at the opening characters. The address
 * lists are built on each call, so they follow a changed server base URL.
 */
#include "Web/TrustedAddress.h"

#include <algorithm>
#include <cctype>

#include "BuildSettings.h"
#include "Util/Server.h"

namespace web {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct Parts {
    std::string scheme;     // lower case
    std::string authority;  // host[:port], lower case
    std::string rest;       // from the first "/", "?" or "#" after the authority
};

bool split(const std::string& address, Parts& out) {
    const std::size_t colon = address.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    out.scheme = lower(address.substr(0, colon));
    const std::size_t start = colon + 3;
    const std::size_t end = address.find_first_of("/?#", start);
    out.authority = lower(address.substr(start, end == std::string::npos ? std::string::npos : end - start));
    out.rest = end == std::string::npos ? std::string() : address.substr(end);
    return !out.authority.empty();
}

}  // namespace

bool TrustedAddress::hasPrefix(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool TrustedAddress::startsWithBase(const std::string& address, const std::string& base) {
    Parts a, b;
    if (!split(address, a) || !split(base, b)) return false;
    // The authority is compared whole, so "user@host", "host.evil" and "host:other-port" all differ.
    if (a.scheme != b.scheme || a.authority != b.authority) return false;
    const std::string basePath = b.rest.empty() ? std::string("/") : b.rest;
    const std::string path = a.rest.empty() ? std::string("/") : a.rest;
    return hasPrefix(path, basePath);
}

bool TrustedAddress::isSameAddress(const std::string& address, const std::string& other) {
    Parts a, b;
    return split(address, a) && split(other, b) && a.scheme == b.scheme && a.authority == b.authority &&
           a.rest == b.rest;
}

bool TrustedAddress::isTrusted(const std::string& address, const std::vector<std::string>& bases) {
    // An empty list of bases matches nothing.
    return std::any_of(bases.begin(), bases.end(),
                       [&](const std::string& base) { return startsWithBase(address, base); });
}

bool TrustedAddress::isBrowserAddress(const std::string& address) {
    Parts a;
    return split(address, a) && (a.scheme == "http" || a.scheme == "https");
}

bool TrustedAddress::isGameMessage(const std::string& address) {
    return hasPrefix(lower(address.substr(0, std::string(kMessageScheme).size())), kMessageScheme);
}

std::vector<std::string> TrustedAddress::pageBases() { return {util::Server::getBaseUrl(), settings::kWebBaseUrl}; }

std::vector<std::string> TrustedAddress::bannerAddresses() {
    return {util::Server::getBaseUrl() + "ad/alchemy_a.html", std::string(settings::kAdCacheBaseUrl) + "ad/alchemy_a.html"};
}

}  // namespace web
