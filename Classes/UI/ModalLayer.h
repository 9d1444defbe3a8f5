#pragma once

#include "platform/scene/Layer.h"

namespace platform {
class LayerColor;
}

namespace myui {

/// \brief Base of the larger windows: claims every touch while shown, its own controls go first.
///
/// The layer registers at its touch priority (-256 unless changed) and claims every touch that
/// begins anywhere; its descendant layers (buttons are layers) get the priority minus one, so they
/// are asked before it and nothing behind it is reachable.
class ModalLayer : public platform::Layer {
public:
    static constexpr int kTouchPriority = -256;

    static ModalLayer* create();

    const char* getKindName() const override { return "ModalLayer"; }

    void onEnter() override;
    bool onTouchBegan(platform::Touch* touch) override;

    /// Adds the black dimmer behind the window; a second call adds nothing. It covers the visible
    /// area wherever the window sits (windows are often placed above the screen's centre).
    void setBackLayer();
    bool hasBackLayer() const { return backLayer_; }

    /// Gives `priority` to every descendant layer of `node`, depth first.
    void setPriorityForChildren(platform::Node* node, int priority);
    /// The layer's own priority minus one to all its descendant layers.
    void setPriorityForChildren();

protected:
    ModalLayer();

private:
    void coverVisibleArea();

    bool backLayer_ = false;
    platform::LayerColor* dimmer_ = nullptr;  // a child; lives as long as the layer
};

}  // namespace myui
