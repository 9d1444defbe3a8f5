#pragma once

namespace platform {

class ScrollView;

/// \brief Hears when a scroll view's content moves or zooms (not retained by the view).
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

}  // namespace platform
