#pragma once

#include <string>

#include "Event/IEventListener.h"
#include "Layer/Badge.h"
#include "Layer/SelectIndex.h"
#include "Scenes.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Layer.h"

namespace layer {

/// \brief The bar of six screen buttons above the ad strip; switches screens and marks the current one.
///
/// The button of the current screen is disabled. While it is in the scene the layer handles
/// "GlobalMenuLayer::sceneChange()", so any component can move the player to another screen.
class GlobalMenuLayer : public platform::Layer,
                        public platform::layout::MemberAssigner,
                        public platform::layout::MenuItemHandlerResolver,
                        public platform::layout::ControlHandlerResolver,
                        public event::IEventListener {
public:
    static constexpr const char* kPath = "kivo/alchemy/parts/GlobalMenu";
    static constexpr const char* kSelectSound = "kivoResources/alchemy/se/select.mp3";
    /// Where the bar sits: directly above the ad strip.
    static constexpr float kPositionY = 50;

    /// Autoreleased; null when the document cannot be read.
    static GlobalMenuLayer* create();

    const char* getKindName() const override { return "GlobalMenuLayer"; }

    /// Remembers the current screen's index and disables its button (other indices select none).
    void setSelectIndex(SelectIndex index);
    SelectIndex getSelectIndex() const { return selectIndex_; }
    /// Enables or disables all six buttons; the current screen's button stays disabled.
    void setEnable(bool flag);
    /// Puts a badge inside the top-right corner of `button`, replacing an earlier one there.
    void addBadge(platform::ControlButton* button, int count);
    /// Shows the my-shop badge when the shop wants attention (not on the shop screen itself).
    void checkShopBadge();

    /// Switches to the screen of a menu index through the loading screen.
    void changeScene(int index, bool fade);
    void changeScene(Scenes scenes, bool fade);

    void onTapCity();
    void onTapAdventure();
    void onTapAlchemy();
    void onTapMyShop();
    void onTapBook();
    void onTapEtc();

    virtual platform::ControlButton* getCity() const { return city_.get(); }
    virtual void setCity(platform::ControlButton* button) { city_ = button; }
    virtual platform::ControlButton* getAdventure() const { return adventure_.get(); }
    virtual void setAdventure(platform::ControlButton* button) { adventure_ = button; }
    virtual platform::ControlButton* getAlchemy() const { return alchemy_.get(); }
    virtual void setAlchemy(platform::ControlButton* button) { alchemy_ = button; }
    virtual platform::ControlButton* getMyShop() const { return myShop_.get(); }
    virtual void setMyShop(platform::ControlButton* button) { myShop_ = button; }
    virtual platform::ControlButton* getBook() const { return book_.get(); }
    virtual void setBook(platform::ControlButton* button) { book_ = button; }
    virtual platform::ControlButton* getEtc() const { return etc_.get(); }
    virtual void setEtc(platform::ControlButton* button) { etc_ = button; }

    /// The badge on the my-shop button, or null.
    Badge* getShopBadge() const { return shopBadge_.get(); }

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target, const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;

    void onEnter() override;
    void onExit() override;

protected:
    GlobalMenuLayer() = default;
    bool init();

private:
    platform::ControlButton* buttonFor(SelectIndex index) const;
    /// The select sound, the index's side effects, then the switch unless it is the current screen.
    void onTap(SelectIndex index);

    platform::RefPtr<platform::ControlButton> city_;
    platform::RefPtr<platform::ControlButton> adventure_;
    platform::RefPtr<platform::ControlButton> alchemy_;
    platform::RefPtr<platform::ControlButton> myShop_;
    platform::RefPtr<platform::ControlButton> book_;
    platform::RefPtr<platform::ControlButton> etc_;
    platform::RefPtr<Badge> shopBadge_;
    SelectIndex selectIndex_ = static_cast<SelectIndex>(0);
};

}  // namespace layer
