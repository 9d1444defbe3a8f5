#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Layer.h"

namespace myui {

/// \brief Claims the touches that begin inside one rectangle, so that what lies behind a window
/// cannot be tapped through it while the rest of the screen (the global menu) stays in reach.
///
/// It is asked after the controls of the window it guards (`putAhead`) and before every control
/// that was on the screen already, buttons and scroll views alike.
class AreaTouchGuard : public platform::Layer {
public:
    /// The buttons' own priority: at equal priority the newer delegate is asked first.
    static constexpr int kTouchPriority = -128;
    static constexpr int kAheadPriority = kTouchPriority - 1;

    /// Gives every layer under `root` (buttons, scroll views) the priority ahead of the guard.
    static void putAhead(platform::Node* root);
    /// Guards `size` points around `centre`, in its parent's space.
    static AreaTouchGuard* create(const platform::Point& centre, const platform::Size& size);
    const char* getKindName() const override { return "AreaTouchGuard"; }

    bool onTouchBegan(platform::Touch* touch) override;
    void onEnter() override;

protected:
    AreaTouchGuard() = default;

private:
    platform::Rect area_;
};

}  // namespace myui
