#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Event/IEventListener.h"
#include "Scene/BaseScene.h"
#include "UI/AdventurePrepare.h"
#include "UI/ScrollViewCustom.h"
#include "Util/IScriptValueBinder.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Sprite.h"

namespace event {
class Event;
}

namespace model {
class SpriteTouchObject;
}

namespace scene {

/// \brief The world map: a pannable, zoomable picture with one touchable object per city and
/// dungeon the player knows. A city opens the city screen; a dungeon opens the preparation window.
///
/// The pan position and zoom survive a visit to a city or an adventure ("AdventureScene::pos_key",
/// "AdventureScene::scale_key"); the global menu's Adventure button drops them.
class AdventureScene : public BaseScene,
                       public event::IEventListener,
                       public platform::layout::MemberAssigner,
                       public util::IScriptValueBinder {
public:
    static constexpr const char* kLayoutPath = "kivo/alchemy/scene/Adventure";
    static constexpr const char* kMapObjectPath = "kivo/alchemy/parts/MapObject";
    static constexpr const char* kEquipmentButtonPath = "kivo/alchemy/parts/EquipmentButton";
    static constexpr const char* kPosKey = "AdventureScene::pos_key";
    static constexpr const char* kScaleKey = "AdventureScene::scale_key";
    static constexpr float kMinScale = 0.75f;
    static constexpr float kMaxScale = 1.0f;
    /// The layout root's child that holds the map objects.
    static constexpr int kObjectLayerTag = 1;
    static constexpr int kPrepareTag = 10;
    /// The map object the first lesson points at.
    static constexpr int kFirstDungeonTag = 5;
    static constexpr int kAdventureTutorial = 9;
    static constexpr int kEquipmentTutorial = 15;

    static AdventureScene* create();
    ~AdventureScene() override;
    const char* getKindName() const override { return "AdventureScene"; }

    myui::ScrollViewCustom* getScrollView() const { return scrollView_.get(); }
    platform::Node* getLayoutRoot() const { return layoutRoot_.get(); }
    platform::Sprite* getMap() const { return map_.get(); }
    platform::ControlButton* getEquipmentButton() const { return equipmentButton_.get(); }
    /// The open preparation window, or null.
    myui::AdventurePrepare* getPrepare() const;
    /// The touch object of map object `mapObjectId`, or null when it is not shown.
    model::SpriteTouchObject* getMapObjectNode(int mapObjectId) const;

    void onCharaEquip();
    /// The values tutorial scripts reach the screen through, by name.
    std::vector<std::pair<std::string, platform::Ref*>> getScriptValues() const;
    /// Stores the script values as Lua globals (the preparation window's too while it is open).
    void bindScriptValue(lua_State* L) override;

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

    void onEnter() override;
    void onExit() override;

protected:
    AdventureScene() = default;

private:
    void setupScrollView();
    void placeMap();
    void createMapObjects();
    void addEquipmentButton();
    void onTapMapObject(model::SpriteTouchObject* object);
    void onPrepareClosed(myui::AdventurePrepare* window);
    /// Keeps the pan position and zoom for the next visit.
    void storePosition();

    platform::RefPtr<myui::ScrollViewCustom> scrollView_;
    platform::RefPtr<platform::Node> layoutRoot_;
    platform::RefPtr<platform::Sprite> map_;
    platform::RefPtr<platform::ControlButton> equipmentButton_;
    platform::Size contentSize_;
};

}  // namespace scene
