/*
 * Builds a share address from the build settings and hands it to the web view launcher.
 */
#include "Social/FB.h"

#include <BuildSettings.h>

#include "Web/WebView.h"
#include "platform/net/FormEncoding.h"

namespace social {

std::string FB::shareUrl() {
    using platform::FormEncoding;
    const std::string webBase = settings::kWebBaseUrl;
    // Values are encoded one by one, since encoding the joined query would also escape the `&` and
    // `=` that separate its fields.
    const std::string query = "app_id=" + FormEncoding::encode(settings::kSocialAppId) +
                              "&display=popup&caption=" + FormEncoding::encode(settings::kShareMessage) +
                              "&link=" + FormEncoding::encode(webBase + "apps/alchemy/") +
                              "&redirect_uri=" + FormEncoding::encode(webBase + "cb/alchemy_a.html");
    return FormEncoding::appendQuery(settings::kSocialShareUrl, query);
}

void FB::sendShare() { web::WebView::launchURL(shareUrl().c_str()); }

}  // namespace social
