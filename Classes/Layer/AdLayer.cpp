/*
 * Shows a web banner that survives screen changes. On entry a layer adopts the shared view or
 * creates it, makes itself the delegate and loads the banner unless its page has already finished;
 * on exit it gives the view up, and after enough reuses destroys it. Load callbacks switch between
 * the placeholder and the web view, and a failure starts a countdown run by the frame update. Page
 * messages arrive as addresses or script texts and count only once a banner address has been let
 * load in the current view.
 */
#include "Layer/AdLayer.h"

#include "Analytics/AppCCloudPlugin.h"
#include "Analytics/GA.h"
#include "Util/Server.h"
#include "Web/TrustedAddress.h"
#include "Web/WebView.h"
#include "Web/WebViewPlacement.h"
#include "platform/base/Log.h"

namespace layer {

namespace {

// The ad view carried from screen to screen, and what its page has shown so far.
struct SharedAd {
    web::WebView* view = nullptr;  // one reference
    int reuse = 0;
    bool loaded = false;   // the banner page finished loading
    bool trusted = false;  // a banner address was let load, so its messages count
};

SharedAd& shared() {
    static SharedAd ad;
    return ad;
}

// Per view: was a banner address let load? Kept with the shared view as it moves between layers.
bool& trustedFlag(web::WebView* view) {
    static bool unshared = false;
    return view && view == shared().view ? shared().trusted : unshared;
}

}  // namespace

AdLayer* AdLayer::create() {
    auto* layer = new AdLayer();
    layer->autorelease();
    return layer;
}

AdLayer::~AdLayer() {
    // Leaving a screen clears this pointer, so the branch serves a layer destroyed while it still
    // holds a view.
    if (webView_) {
        if (webView_->getDelegate() == this) webView_->setDelegate(nullptr);
        if (webView_ != shared().view) webView_->destroy();
        webView_->release();
        webView_ = nullptr;
    }
}

void AdLayer::removeWebView() {
    SharedAd& ad = shared();
    if (!ad.view) return;
    ad.view->setDelegate(nullptr);
    ad.view->destroy();
    ad.view->release();
    // The reuse count and both page flags are reset together with the pointer, so the next view
    // starts as neither loaded nor trusted.
    ad = SharedAd();
}

web::WebView* AdLayer::getSharedWebView() { return shared().view; }

int AdLayer::getReuseCount() { return shared().reuse; }

void AdLayer::onEnter() {
    platform::Layer::onEnter();
    shared_ = true;
    retry_ = false;
    countdown_ = 0;
    // Creation may yield null, which is why later uses of the placeholder test it first.
    if ((placeholder_ = platform::Sprite::create(kPlaceholder))) {
        placeholder_->setAnchorPoint(platform::Point(0, 0));
        placeholder_->setPosition(platform::Point(0, 0));
        placeholder_->setVisible(true);
        addChild(placeholder_.get());
    }
    SharedAd& ad = shared();
    if (ad.view) {
        webView_ = ad.view;
        webView_->retain();
        // Taking over the delegate redirects the load callbacks to this layer; the previous layer
        // notices the change on its way out.
        webView_->setDelegate(this);
        // A page that never finished on the last screen is asked for again.
        if (ad.loaded) {
            if (placeholder_) placeholder_->setVisible(false);
        } else {
            loadBanner();
        }
    } else {
        webView_ = web::WebView::create();
        if (webView_) {
            if (shared_) {
                ad = SharedAd();
                ad.view = webView_;
                // The reference from creation belongs to this layer and is released on exit, so
                // the shared slot needs one of its own.
                ad.view->retain();
            }
            webView_->setDelegate(this);
            loadBanner();
        }
    }
    updateRect();
    // The frame update keeps the web view aligned with the layer while loading and also runs the
    // retry countdown.
    scheduleUpdate();
}

void AdLayer::onExit() {
    unscheduleUpdate();
    SharedAd& ad = shared();
    if (webView_) {
        // The next screen's banner may already have taken the shared view over.
        if (webView_->getDelegate() == this) webView_->setDelegate(nullptr);
        if (ad.view && ad.view == webView_) {
            // If the limit were 3, the first three exits would raise the count to 3 and keep the
            // view, and the fourth would destroy it.
            if (ad.reuse < kMaxReuse) {
                ++ad.reuse;
            } else {
                // This drops only the shared reference; the layer's own keeps the object valid
                // until the release below.
                removeWebView();
            }
        } else {
            webView_->destroy();
        }
        webView_->release();
        webView_ = nullptr;
    }
    platform::Layer::onExit();
}

void AdLayer::loadBanner() {
    if (!webView_) return;
    // Cleared before the request, so a layer that enters before the page finishes asks for it
    // again.
    if (webView_ == shared().view) shared().loaded = false;
    // The first banner address is the one loaded, so the list must not be empty.
    webView_->loadUrl(web::TrustedAddress::bannerAddresses().front().c_str());
}

void AdLayer::update(float dt) {
    updateRect();
    if (retry_) {
        countdown_ -= dt;
        if (countdown_ <= 0) {
            // Cleared before loading, so one failure leads to one new attempt; a further failure
            // sets it again.
            retry_ = false;
            loadBanner();
        }
    }
    platform::Layer::update(dt);
}

void AdLayer::setPosition(const platform::Point& position) {
    platform::Layer::setPosition(position);
    updateRect();
}

void AdLayer::setContentSize(const platform::Size& size) {
    platform::Layer::setContentSize(size);
    updateRect();
}

void AdLayer::updateRect() { web::WebViewPlacement::follow(webView_, getBoundingBox()); }

void AdLayer::hideBanner() {
    // Without the frame update a pending retry countdown stands still too, so it cannot bring the
    // banner back.
    unscheduleUpdate();
    if (placeholder_) placeholder_->setVisible(false);
    if (webView_) webView_->setVisibility(false);
}

// Returning true lets the view load the address. Game messages are picked out first, then banner
// addresses, and what remains is treated as a tap and never loaded in the banner itself.
bool AdLayer::callbackStartLoading(web::WebView* view, const std::string& address) {
    if (!view || view != webView_) return false;
    if (web::TrustedAddress::isGameMessage(address)) {
        handleMessage(view, address);
        return false;
    }
    for (const std::string& banner : web::TrustedAddress::bannerAddresses()) {
        if (web::TrustedAddress::isSameAddress(address, banner)) {
            // Set before the page loads, because its messages are ignored until this flag is true.
            trustedFlag(view) = true;
            return true;
        }
    }
    // Anything else is a tap on the ad; only web addresses may leave for the browser.
    if (!web::TrustedAddress::isBrowserAddress(address)) {
        PLATFORM_LOG_WARN("AdLayer: refused to open \"%s\"", address.c_str());
        return false;
    }
    // The click is reported under the name from the last show message, which is empty if none has
    // arrived.
    analytics::GA::sendEvent("ad", "click", lastAdName_);
    web::WebView::launchURL(address.c_str());
    return false;
}

void AdLayer::callbackDidFinishLoad(web::WebView* view) {
    if (view != webView_) return;
    if (view == shared().view) shared().loaded = true;
    if (placeholder_) placeholder_->setVisible(false);
    webView_->setVisibility(true);
    // Until the next failure or entry, the web view is realigned only when the layer's position or
    // size is set.
    unscheduleUpdate();
}

void AdLayer::callbackDidFailLoadWithError(web::WebView* view) {
    if (view != webView_) return;
    countdown_ = kRetrySeconds;
    retry_ = true;
    if (placeholder_) placeholder_->setVisible(true);
    webView_->setVisibility(false);
    // A page that had finished earlier stopped the update, and without it the countdown would not
    // run.
    scheduleUpdate();
}

void AdLayer::callbackFromJS(web::WebView* view, platform::String* text) {
    if (text) handleMessage(view, text->str());
}

void AdLayer::handleMessage(web::WebView* view, const std::string& text) {
    // Both message routes pass this check, so a late message from a view this layer no longer
    // holds is dropped as well.
    if (!view || view != webView_ || !trustedFlag(view)) {
        PLATFORM_LOG_WARN("AdLayer: ignored a message from a page that is not the banner: \"%s\"", text.c_str());
        return;
    }
    using web::TrustedAddress;
    if (TrustedAddress::hasPrefix(text, kShowMessage)) {
        // The prefix test guarantees that the text is at least as long as the prefix, so the cut
        // is in range; a bare prefix gives an empty name.
        lastAdName_ = text.substr(std::string(kShowMessage).size());
        analytics::GA::sendEvent("ad", "show", lastAdName_);
    } else if (TrustedAddress::hasPrefix(text, kMoveIconMessage)) {
        // The banner is hidden before the other view is requested, and the same order holds for
        // the app list below.
        hideBanner();
        AppCCloudPlugin::showMoveIconView(1, 1, "", "");
        analytics::GA::sendEvent("ad", "show", "appc-cloud-move");
    } else if (TrustedAddress::hasPrefix(text, kAppListMessage)) {
        hideBanner();
        AppCCloudPlugin::showMatchAppView(1, 1);
        analytics::GA::sendEvent("ad", "show", "appc-cloud");
    }
}

}  // namespace layer
