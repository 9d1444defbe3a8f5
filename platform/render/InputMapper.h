#pragma once

#include <cstdint>
#include <map>

#include "platform/base/Geometry.h"

namespace platform {

class TouchDispatcher;
class View;

/// \brief Turns window input into platform touches in design points.
///
/// The left mouse button is touch 0. Held with the zoom modifier (Ctrl) a drag becomes two fingers
/// on either side of the press point, moving apart as the mouse moves up and together as it moves
/// down; a wheel notch is a short pinch around the cursor. Screen fingers keep their own ids.
/// Positions are frame pixels from the top-left corner, converted through the view (letter-boxed
/// show-all), or taken as design points when there is no view.
class InputMapper {
public:
    InputMapper(TouchDispatcher& dispatcher, View* view) : dispatcher_(dispatcher), view_(view) {}
    void setView(View* view) { view_ = view; }

    void mouseDown(const Point& pixels, bool zoomModifier);
    void mouseMoved(const Point& pixels);
    void mouseUp(const Point& pixels);
    /// `notches` > 0 zooms in, < 0 out.
    void wheel(const Point& pixels, float notches);
    void fingerDown(std::int64_t finger, const Point& pixels);
    void fingerMoved(std::int64_t finger, const Point& pixels);
    void fingerUp(std::int64_t finger, const Point& pixels);
    /// Ends every touch in progress (the window lost focus or was minimised).
    void cancelAll();

    Point toDesign(const Point& pixels) const;

    static constexpr int kMouseTouch = 0;
    static constexpr int kSecondZoomTouch = 1;
    /// Screen fingers get the lowest free id from here.
    static constexpr int kFirstFingerTouch = 100;
    /// Half the distance between the two zoom fingers when a zoom drag starts, in design points.
    static constexpr float kZoomHalfSpread = 40.0f;
    /// How much one wheel notch changes the finger distance (10 %).
    static constexpr float kWheelStep = 0.1f;

private:
    enum class Mode { None, Touch, Zoom };
    void zoomFingers(float halfSpread, Point& a, Point& b) const;

    TouchDispatcher& dispatcher_;
    View* view_;
    Mode mode_ = Mode::None;
    Point zoomCentre_;
    float zoomStartY_ = 0;
    float zoomHalf_ = kZoomHalfSpread;
    Point lastMouse_;
    std::map<std::int64_t, int> fingers_;
};

}  // namespace platform
