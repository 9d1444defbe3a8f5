/*
 * Turns a bottom-left box into whole-point, top-edge values: y 10.6 with height 20.7 gives 31, the
 * height alone 20.
 */
#include "Web/WebViewPlacement.h"

#include "Web/WebView.h"

namespace web {

namespace {
float whole(float value) { return static_cast<float>(static_cast<int>(value)); }
}  // namespace

void WebViewPlacement::follow(WebView* view, const platform::Rect& box) {
    if (!view) return;
    view->setRect(whole(box.origin.x), whole(box.origin.y + box.size.height), whole(box.size.width),
                  whole(box.size.height));
}

}  // namespace web
