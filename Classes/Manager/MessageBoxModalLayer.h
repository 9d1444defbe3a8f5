#pragma once

#include "platform/scene/LayerColor.h"

namespace manager {

/// \brief The window-sized dimmer behind a dialogue: any tap on it advances the dialogue once.
///
/// Boxes take touches just before it (-1001), so a tap on a box is not counted twice.
class MessageBoxModalLayer : public platform::LayerColor {
public:
    static constexpr int kTouchPriority = -1000;

    static MessageBoxModalLayer* create();
    const char* getKindName() const override { return "MessageBoxModalLayer"; }

    bool onTouchBegan(platform::Touch* touch) override;

protected:
    MessageBoxModalLayer() = default;
    bool initLayer();
};

}  // namespace manager
