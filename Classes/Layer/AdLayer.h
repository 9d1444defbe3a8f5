#pragma once

#include <string>

#include "Web/WebViewDelegate.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"

namespace web {
class WebView;
}

namespace layer {

/// \brief The banner ad strip at the bottom of a screen: the banner page in a native web view, with
/// the placeholder picture while it loads or after it failed (retried every 30 seconds).
///
/// One ad view is shared across screens, so a screen change does not reload the banner; it is
/// rebuilt after it has been carried over `kMaxReuse` times. Only the banner page itself loads
/// inside; any other address is a click, which goes to the device's browser when it is http(s).
class AdLayer : public platform::Layer, public web::WebViewDelegate {
public:
    static constexpr const char* kPlaceholder = "kivoResources/pic/banner.png";
    static constexpr const char* kShowMessage = "quillbox://show:";
    static constexpr const char* kMoveIconMessage = "quillbox://appccloud_move";
    static constexpr const char* kAppListMessage = "quillbox://appccloud";
    static constexpr float kRetrySeconds = 30;
    static constexpr int kMaxReuse = 11;

    static AdLayer* create();
    ~AdLayer() override;
    const char* getKindName() const override { return "AdLayer"; }

    /// Destroys the shared ad view (the next banner makes a new one).
    static void removeWebView();
    void setSharedWebView() { shared_ = true; }
    static web::WebView* getSharedWebView();
    static int getReuseCount();

    web::WebView* getWebView() const { return webView_; }
    platform::Sprite* getPlaceholder() const { return placeholder_.get(); }
    bool isRetrying() const { return retry_; }
    float getRetryCountdown() const { return countdown_; }
    const std::string& getLastAdName() const { return lastAdName_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void setPosition(const platform::Point& position) override;
    void setContentSize(const platform::Size& size) override;

    void callbackFromJS(web::WebView* view, platform::String* text) override;
    bool callbackStartLoading(web::WebView* view, const std::string& address) override;
    void callbackDidFinishLoad(web::WebView* view) override;
    void callbackDidFailLoadWithError(web::WebView* view) override;

protected:
    AdLayer() = default;

private:
    void loadBanner();
    void hideBanner();
    void updateRect();
    void handleMessage(web::WebView* view, const std::string& text);

    web::WebView* webView_ = nullptr;  // one reference held while entered
    platform::RefPtr<platform::Sprite> placeholder_;
    bool shared_ = true;
    bool retry_ = false;
    float countdown_ = 0;
    std::string lastAdName_;
};

}  // namespace layer
