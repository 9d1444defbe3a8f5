/*
 * Builds a fixed table of HTML pages on first use and hands them out by path. addRoutes()
 * registers one GET handler for each table entry, and the handler goes back through pageFor(), so
 * a direct lookup and an HTTP request give the same text. The table does not change after it is
 * built, so request threads can read it without a lock.
 */
#include "WebPages.h"

#include <httplib.h>

#include <map>

namespace gameserver {

namespace {

// Title and body go into the markup as they stand, with no escaping, so both must already be valid
// HTML. The title is used twice, as the document title and as the heading.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" + title + "</title></head>\n<body>\n<h1>" + title + "</h1>\n" + body +
           "\n<p><a href=\"quillbox://close\">Close</a></p>\n</body></html>\n";
}

const std::map<std::string, std::string>& pages() {
    // A function-local static is initialised once even when several threads arrive together, and
    // the lambda lets the table be filled before it becomes const.
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> t;
        t["/web/apps/alchemy/help/"] = page(
            "Help",
            "<h2>Getting started</h2><p>Gather materials on adventures, mix them in the workshop and sell what "
            "you make in your own shop.</p>\n"
            "<h2>Power</h2><p>Every adventure costs power. Power comes back over time.</p>\n"
            "<h2>The item book</h2><p>Every item you have ever held is named in the book, with the places "
            "where it can be found.</p>");
        t["/web/apps/alchemy/credit/"] = page(
            "Credits", "<p>Design, programming, pictures and music: the workshop team.</p>\n"
                       "<p>Font: M+ FONTS.</p>");
        t["/web/apps/alchemy/info/"] = page(
            "News", "<h2>Welcome</h2><p>Thank you for playing. News about events and updates appears here.</p>");
        // Written out whole instead of through page(), so it has no heading and no Close link; its
        // script moves on to a quillbox address as soon as it runs. Both banner paths share this
        // one text.
        const std::string banner =
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Banner</title></head>\n"
            "<body style=\"margin:0\"><a href=\"https://example.com/\">Visit the workshop</a>\n"
            "<script>location.href = 'quillbox://show:workshop';</script></body></html>\n";
        t["/ad/alchemy_a.html"] = banner;
        t["/adcache/ad/alchemy_a.html"] = banner;
        t["/store/alchemy"] = page("Store", "<p>The newest version of the game is available here.</p>");
        return t;
    }();
    return table;
}

}  // namespace

std::string WebPages::pageFor(const std::string& path) {
    // find() keeps an unknown path from adding an entry, and the match is exact:
    // "/web/apps/alchemy/help" without its last slash gives an empty string.
    const auto found = pages().find(path);
    return found == pages().end() ? std::string() : found->second;
}

void WebPages::addRoutes(httplib::Server& http) {
    for (const auto& entry : pages()) {
        const std::string path = entry.first;
        // The path is captured by value because the handler outlives this loop. It is the table's
        // own key, so the lookup inside does not depend on how the request spelled its path.
        http.Get(path, [path](const httplib::Request&, httplib::Response& response) {
            response.set_content(pageFor(path), "text/html; charset=utf-8");
        });
    }
}

}  // namespace gameserver
