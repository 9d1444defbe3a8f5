#include "Social/Twitter.h"

#include <BuildSettings.h>

#include "Web/WebView.h"
#include "platform/net/FormEncoding.h"

namespace social {

std::string Twitter::shareUrl() {
    using platform::FormEncoding;
    // The literal "%20" joins the message and the link into one text.
    const std::string query =
        "text=" + FormEncoding::encode(settings::kShareMessage) + "%20" + FormEncoding::encode(settings::kShareLink);
    return FormEncoding::appendQuery(settings::kSocialTweetUrl, query);
}

void Twitter::sendShare() { web::WebView::launchURL(shareUrl().c_str()); }

}  // namespace social
