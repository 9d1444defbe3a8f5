/*
 * Shows one web address in a native view laid over two layout documents, a loading overlay and a
 * panel. onEnter builds the nodes, makes the view and starts the load; update keeps the view over
 * the layer until the page has finished, when the overlay gives way to the panel. Loads are judged
 * in callbackStartLoading, which also marks the page as trusted, and messages from the page act
 * only after that mark is set. onExit or the destructor gives the view back.
 */
#include "Layer/BasicWebView.h"

#include "Analytics/AppCCloudPlugin.h"
#include "UI/MemberBinding.h"
#include "Util/Util.h"
#include "Web/TrustedAddress.h"
#include "Web/WebView.h"
#include "Web/WebViewPlacement.h"
#include "platform/base/Log.h"
#include "platform/layout/LayoutReader.h"

namespace layer {

namespace {
// The dimmer sits just below the layer's own z-order (it is 150 on the other menu), so what the
// page layer shows goes well above that.
constexpr int kContentZ = 1000;
}  // namespace

BasicWebView* BasicWebView::create(const std::string& address, const std::string& title) {
    auto* layer = new BasicWebView();
    layer->address_ = address;
    layer->title_ = title;
    layer->autorelease();
    return layer;
}

BasicWebView::~BasicWebView() { releaseWebView(); }

// Detaches the delegate before destroy, so the view has no pointer to this layer left while it is
// torn down. Clearing webView_ lets both onExit and the destructor call this, the second call
// doing nothing.
void BasicWebView::releaseWebView() {
    if (!webView_) return;
    webView_->setDelegate(nullptr);
    webView_->destroy();
    webView_->release();
    webView_ = nullptr;
}

void BasicWebView::onEnter() {
    setBackLayer();
    const platform::Point centre = util::Util::getOriginCenter() - util::Util::getOrigin();
    // The load binds titleLabel_ and addressLabel_ through onAssignMember, which is why they can
    // be filled right after it.
    if ((panel_ = platform::layout::LayoutReader::load(kPanelPath, this))) {
        panel_->setPosition(centre);
        panel_->setVisible(false);
        if (titleLabel_) titleLabel_->setString(title_);
        if (addressLabel_) addressLabel_->setString(address_);
        addChild(panel_.get(), kContentZ);
    }
    if ((overlay_ = platform::layout::LayoutReader::load(kOverlayPath, this))) {
        overlay_->setPosition(centre);
        addChild(overlay_.get(), kContentZ + 1);
    }
    myui::ModalLayer::onEnter();
    webView_ = web::WebView::create();
    if (webView_) webView_->setDelegate(this);
    // Set after the view exists, since both setters end in updateRect and so place it before the
    // load begins.
    setPosition(util::Util::getOrigin());
    setContentSize(util::Util::getViewSize());
    if (webView_) webView_->loadUrl(address_.c_str());
    scheduleUpdate();
}

void BasicWebView::onExit() {
    unscheduleUpdate();
    releaseWebView();
    myui::ModalLayer::onExit();
}

void BasicWebView::update(float dt) {
    updateRect();
    myui::ModalLayer::update(dt);
}

void BasicWebView::setPosition(const platform::Point& position) {
    myui::ModalLayer::setPosition(position);
    updateRect();
}

void BasicWebView::setContentSize(const platform::Size& size) {
    myui::ModalLayer::setContentSize(size);
    updateRect();
}

void BasicWebView::updateRect() { web::WebViewPlacement::follow(webView_, getBoundingBox()); }

void BasicWebView::onClose() { removeFromParentAndCleanup(true); }

bool BasicWebView::callbackStartLoading(web::WebView* view, const std::string& address) {
    if (view != webView_) return false;
    // Some hosts hand the page's messages in as loads; they are never pages, nor browser addresses.
    if (web::TrustedAddress::isGameMessage(address)) {
        handleMessage(view, address);
        // handleMessage may have closed the layer by now, so no member is used after it.
        return false;
    }
    if (web::TrustedAddress::isTrusted(address, web::TrustedAddress::pageBases())) {
        // Set as the load is let in, so messages the page sends while still loading are already
        // obeyed.
        trustedPage_ = true;
        return true;
    }
    if (web::TrustedAddress::isBrowserAddress(address)) {
        web::WebView::launchURL(address.c_str());
    } else {
        PLATFORM_LOG_WARN("BasicWebView: refused to open \"%s\"", address.c_str());
    }
    return false;
}

void BasicWebView::callbackDidFinishLoad(web::WebView* view) {
    if (view != webView_) return;
    if (overlay_) overlay_->setVisible(false);
    if (panel_) panel_->setVisible(true);
    if (webView_) webView_->setVisibility(true);
    // The rectangle no longer needs following per frame; later moves or size changes still reach
    // the view through setPosition and setContentSize.
    unscheduleUpdate();
}

void BasicWebView::callbackFromJS(web::WebView* view, platform::String* text) {
    if (text) handleMessage(view, text->str());
}

void BasicWebView::handleMessage(web::WebView* view, const std::string& text) {
    if (view != webView_ || !trustedPage_) {
        PLATFORM_LOG_WARN("BasicWebView: ignored a message from a page that is not the game's: \"%s\"", text.c_str());
        return;
    }
    platform::RefPtr<BasicWebView> keep(this);  // closing drops the parent's reference
    if (web::TrustedAddress::hasPrefix(text, kCloseMessage)) {
        onClose();
    } else if (web::TrustedAddress::hasPrefix(text, kAppListMessage)) {
        AppCCloudPlugin::showMatchAppView(1, 1);
    }
}

platform::layout::ControlHandler BasicWebView::onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                                       std::uint32_t) {
    if (target != this) return {};
    if (name == "onClose") return [this](platform::Ref*, std::uint32_t) { onClose(); };
    return {};
}

bool BasicWebView::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    // The comma expression reports the name as handled whatever the binding gave.
    if (name == "title") return MYUI_BIND_MEMBER(titleLabel_, node), true;
    if (name == "address") return MYUI_BIND_MEMBER(addressLabel_, node), true;
    return false;
}

}  // namespace layer
