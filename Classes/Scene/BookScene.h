#pragma once

#include <cstdint>
#include <string>

#include "Event/IEventListener.h"
#include "Scene/BaseScene.h"
#include "UI/TabWindow.h"
#include "platform/base/RefPtr.h"

namespace event {
class Event;
}

namespace scene {

/// \brief The item book: every master item by category, named once the player has ever held it,
/// a silhouette otherwise; a named entry opens the item's details.
class BookScene : public BaseScene, public event::IEventListener {
public:
    enum Mode { kModeNone = 0, kModeItemList = 1 };

    static constexpr const char* kLayoutPath = "kivo/alchemy/scene/Book";
    static constexpr const char* kSubMenu = "parts/SubMenuBook";
    static constexpr const char* kListPath = "kivo/alchemy/parts/TabWindow";
    static constexpr const char* kEntryPath = "kivo/alchemy/parts/TapItemBook";
    static constexpr int kCategories = 5;
    /// Shown in place of what the player has not found yet.
    static constexpr const char* kUnknown = "------";

    static BookScene* create();
    ~BookScene() override;
    const char* getKindName() const override { return "BookScene"; }

    int getMode() const { return mode_; }
    platform::Node* getLayoutRoot() const { return layoutRoot_.get(); }
    /// The item list while it is open.
    myui::TabWindow* getItemList() const { return itemList_.get(); }

    void onItemBook();
    void onEvent(event::Event* event) override;
    platform::Ref* ccObject() override { return this; }

    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

    void onEnter() override;
    void onExit() override;

protected:
    BookScene() = default;

private:
    void initEvent();
    void cleanupEvent();

    platform::RefPtr<platform::Node> layoutRoot_;
    platform::RefPtr<myui::TabWindow> itemList_;
    int mode_ = kModeNone;
};

}  // namespace scene
