#pragma once

#include "platform/scene/ScrollView.h"

namespace myui {

/// \brief A scroll view that stops where the finger leaves it: no inertia and no bounce back,
/// which the maps rely on to stay where the player put them.
class ScrollViewCustom : public platform::ScrollView {
public:
    static ScrollViewCustom* create();
    static ScrollViewCustom* create(const platform::Size& viewSize, platform::Node* container = nullptr);

    void onTouchEnded(platform::Touch* touch) override;

protected:
    ScrollViewCustom() = default;
};

}  // namespace myui
