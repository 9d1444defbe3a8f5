#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/Scene.h"

namespace platform::layout {
class NodeLoaderLibrary;
}

namespace manager {
class IMessageBoxDelegate;
}

namespace layer {
class GlobalMenuLayer;
class HeaderLayer;
}  // namespace layer

namespace scene {

/// \brief Base of every game screen: the frame's bus delivery, the shared bars and the geometry.
///
/// Screen geometry in design points, origin bottom-left: the ad strip is the bottom 50 points,
/// the global menu a 56-point bar above it, and the content area everything above that.
class BaseScene : public platform::Scene,
                  public platform::layout::MenuItemHandlerResolver,
                  public platform::layout::ControlHandlerResolver {
public:
    static constexpr float kAdHeight = 50;
    static constexpr float kGlobalMenuHeight = 56;

    ~BaseScene() override;

    const char* getKindName() const override { return "BaseScene"; }

    /// A screen names no handler of its own unless it overrides these.
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target,
                                                             const std::string& name,
                                                             std::uint32_t events) override;

    /// The root of layout document `file`, read with a new reader whose owner is this screen;
    /// `library` adds the custom classes the document uses. Null when it cannot be read.
    platform::Node* loadKIVO(const std::string& file,
                             platform::layout::NodeLoaderLibrary* library = nullptr);
    /// Loads "kivo/alchemy/" + `name` as the sub menu, just above the middle of the content area.
    platform::Node* addSubMenu(const std::string& name,
                               platform::layout::NodeLoaderLibrary* library = nullptr);

    /// Shows the dialogue `key` at the message origin, advancing on tap; `delegate` hears of its end.
    virtual void showMessage(const std::string& key, manager::IMessageBoxDelegate* delegate = nullptr,
                             bool modal = true);

    /// Per-screen hooks: `preload` ends the entering, `unload` starts the leaving.
    virtual void preload() {}
    virtual void unload() {}
    /// The sprite "kivoResources/pic/banner.png" at the bottom-left corner.
    virtual void addBanner();

    // Non-owning: the nodes are children of the screen.
    virtual layer::GlobalMenuLayer* getGlobalMenu() const { return globalMenu_; }
    virtual void setGlobalMenu(layer::GlobalMenuLayer* menu) { globalMenu_ = menu; }
    virtual layer::HeaderLayer* getHeader() const { return header_; }
    virtual void setHeader(layer::HeaderLayer* header) { header_ = header; }
    virtual platform::Node* getSubMenu() const { return subMenu_; }
    virtual void setSubMenu(platform::Node* subMenu) { subMenu_ = subMenu; }

    /// Subclasses run their own entering step first, then call this.
    void onEnter() override;
    void onExit() override;
    /// Delivers the bus queue before anything else of the frame; overrides call this last.
    void update(float dt) override;

    static platform::Size getContentAreaSize();
    static platform::Point getContentAreaOrigin();
    /// Where message boxes are anchored: the content origin.
    static platform::Point getMessageOrigin();
    /// The centre of the content area above a message box `messageBoxHeight` points high.
    static platform::Point getContentCenter(float messageBoxHeight);
    static platform::Point getContentCenterWithoutMessageBox();

protected:
    BaseScene() = default;

private:
    layer::GlobalMenuLayer* globalMenu_ = nullptr;
    layer::HeaderLayer* header_ = nullptr;
    platform::Node* subMenu_ = nullptr;
};

}  // namespace scene
