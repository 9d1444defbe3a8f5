#pragma once

#include "platform/base/Geometry.h"

namespace web {

class WebView;

/// \brief Keeps a native web view over the layer that owns it.
class WebViewPlacement {
public:
    /// Sets `view`'s rectangle to `box` (a layer's bounding box, bottom-left origin), given as the
    /// top edge and each value cut to whole points, as the host expects.
    static void follow(WebView* view, const platform::Rect& box);
};

}  // namespace web
