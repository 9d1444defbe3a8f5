#include "Social/FB.h"

#include <BuildSettings.h>

#include "Web/WebView.h"
#include "platform/net/FormEncoding.h"

namespace social {

namespace {
// The query joins with "?" unless the endpoint setting already carries one.
std::string withQuery(const std::string& endpoint, const std::string& query) {
    return endpoint + (endpoint.find('?') == std::string::npos ? "?" : "&") + query;
}
}  // namespace

std::string FB::shareUrl() {
    using platform::FormEncoding;
    const std::string webBase = settings::kWebBaseUrl;
    const std::string query = "app_id=" + FormEncoding::encode(settings::kSocialAppId) +
                              "&display=popup&caption=" + FormEncoding::encode(settings::kShareMessage) +
                              "&link=" + FormEncoding::encode(webBase + "apps/alchemy/") +
                              "&redirect_uri=" + FormEncoding::encode(webBase + "cb/alchemy_a.html");
    return withQuery(settings::kSocialShareUrl, query);
}

void FB::sendShare() { web::WebView::launchURL(shareUrl().c_str()); }

}  // namespace social
