#pragma once

#include <functional>

#include "platform/scene/Node.h"

namespace platform {

/// \brief A tappable entry of a menu, shown by a normal, a selected and a disabled image.
///
/// Images are children; the one for the current state is visible (normal stands in for a missing
/// one). The content size is the normal image's.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Node* normal = nullptr, Node* selected = nullptr, Node* disabled = nullptr,
                            Callback callback = {});

    const char* getKindName() const override { return "MenuItem"; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected();
    virtual void unselected();
    /// Runs the callback when enabled.
    virtual void activate();
    /// The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_image_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

protected:
    MenuItem();

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void updateImages();

    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    RefPtr<Node> normal_;
    RefPtr<Node> selected_image_;
    RefPtr<Node> disabled_;
};

}  // namespace platform
