#pragma once

#include "Layer/BaseDialogLayer.h"

namespace layer {

/// \brief A dialog that claims every touch while shown; its own controls are asked first.
///
/// The dialog registers at its touch priority (-356 unless changed before `init`) and claims every
/// touch that begins anywhere; the layers of its layout (buttons are layers) get the priority minus
/// one. A black dimmer lies under the layout.
class ModalDialogLayer : public BaseDialogLayer {
public:
    static constexpr int kTouchPriority = -356;
    static constexpr int kZOrder = 200;

    const char* getKindName() const override { return "ModalDialogLayer"; }

    bool init(const char* path) override;
    bool onTouchBegan(platform::Touch* touch) override;

    /// Gives `priority` to every descendant layer of `node`, depth first.
    void setPriorityForChildren(platform::Node* node, int priority);
    /// The dialog's own priority minus one to all its descendant layers.
    void setPriorityForChildren();

protected:
    ModalDialogLayer();
};

}  // namespace layer
