#pragma once

#include <string>

namespace httplib {
class Server;
}

namespace gameserver {

/// \brief The static pages the game shows in its web views: help, credits and news under "/web/",
/// the banner page (also under "/adcache/", standing in for the cache server) and the store page.
///
/// Each page closes itself by asking for "quillbox://close", as the game expects of its pages.
class WebPages {
public:
    static void addRoutes(httplib::Server& http);
    /// The page served at `path`; empty when there is none.
    static std::string pageFor(const std::string& path);
};

}  // namespace gameserver
