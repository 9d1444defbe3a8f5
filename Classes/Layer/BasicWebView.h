#pragma once

#include <cstdint>
#include <string>

#include "Web/WebViewDelegate.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/Label.h"
#include "UI/ModalLayer.h"

namespace web {
class WebView;
}

namespace layer {

/// \brief A full-screen page of the game's web site (help, credits, news) in a native web view.
///
/// Only the game's own pages load inside; other http(s) addresses go to the device's browser and
/// anything else is dropped. Page messages ("quillbox://…") are obeyed only from this layer's own
/// view while it shows a trusted page. Under the native view lies a panel with the page's title and
/// address and a Close button: the phone's view covers it, the desktop (whose stand-in view draws
/// nothing) shows it. The layer is modal: nothing behind it takes a touch while it is open.
class BasicWebView : public myui::ModalLayer,
                     public web::WebViewDelegate,
                     public platform::layout::ControlHandlerResolver,
                     public platform::layout::MemberAssigner {
public:
    static constexpr const char* kOverlayPath = "kivo/alchemy/parts/BasicWebViewUI";
    static constexpr const char* kPanelPath = "kivo/alchemy/parts/BasicWebViewPage";
    static constexpr const char* kCloseMessage = "quillbox://close";
    static constexpr const char* kAppListMessage = "quillbox://appccloud";

    /// Autoreleased; `title` names the page on the panel.
    static BasicWebView* create(const std::string& address, const std::string& title = std::string());
    ~BasicWebView() override;
    const char* getKindName() const override { return "BasicWebView"; }

    const std::string& getAddress() const { return address_; }
    web::WebView* getWebView() const { return webView_; }
    platform::Node* getOverlay() const { return overlay_.get(); }
    platform::Node* getPanel() const { return panel_.get(); }
    /// Removes the layer (the overlay's and the panel's Close buttons).
    void onClose();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void setPosition(const platform::Point& position) override;
    void setContentSize(const platform::Size& size) override;

    void callbackFromJS(web::WebView* view, platform::String* text) override;
    bool callbackStartLoading(web::WebView* view, const std::string& address) override;
    void callbackDidFinishLoad(web::WebView* view) override;

    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;

protected:
    BasicWebView() = default;

private:
    void updateRect();
    void handleMessage(web::WebView* view, const std::string& text);
    void releaseWebView();

    std::string address_;
    std::string title_;
    web::WebView* webView_ = nullptr;  // one reference held while entered
    platform::RefPtr<platform::Node> overlay_;
    platform::RefPtr<platform::Node> panel_;
    platform::RefPtr<platform::Label> titleLabel_;
    platform::RefPtr<platform::Label> addressLabel_;
    /// Set once the view was let load one of the game's pages; messages count only after that.
    bool trustedPage_ = false;
};

}  // namespace layer
