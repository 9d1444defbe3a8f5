#pragma once

#include <string>

#include "platform/base/Values.h"

namespace web {

class WebView;

/// \brief What a web view tells its owner; every callback does nothing by default.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    /// A page-to-game message; `text` is autoreleased.
    virtual void callbackFromJS(WebView* view, platform::String* text) {
        (void)view;
        (void)text;
    }
    /// True lets the page load.
    virtual bool callbackStartLoading(WebView* view, const std::string& address) {
        (void)view;
        (void)address;
        return true;
    }
    virtual void callbackDidStartLoad(WebView* view) { (void)view; }
    virtual void callbackDidFinishLoad(WebView* view) { (void)view; }
    virtual void callbackDidFailLoadWithError(WebView* view) { (void)view; }
};

}  // namespace web
