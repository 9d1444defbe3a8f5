#pragma once

#include <vector>

#include "platform/scene/Layer.h"
#include "platform/scene/MenuItem.h"

namespace platform {

/// \brief A touch layer that activates the menu item a tap starts and ends on.
///
/// Positioned by its anchor point like a plain node. Touch priority -128 and swallowing by default:
/// it claims only touches that begin on an enabled, visible item.
class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    const char* getKindName() const override { return "Menu"; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    MenuItem* getSelectedItem() const { return selected_.get(); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    Menu();

private:
    MenuItem* itemForTouch(Touch* touch) const;
    bool enabled_ = true;
    RefPtr<MenuItem> selected_;
    bool tracking_ = false;
};

}  // namespace platform
