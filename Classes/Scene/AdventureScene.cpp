/*
 * Builds the world map screen when it is entered and turns events from the bus into windows or
 * scene changes. onEnter puts up the scroll view, the map layout inside it, the menu, the header,
 * the map objects and the equipment button, in an order where later steps use what earlier ones
 * set. Taps on map objects and the closing of the preparation and equipment windows arrive through
 * onEvent. Ids for the next screen go out through GlobalEntity, as do the pan position and zoom,
 * which placeMap picks up on the next visit.
 */
#include "Scene/AdventureScene.h"

#include <algorithm>

#include "Analytics/GA.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/HeaderLayer.h"
#include "Layer/SelectIndexObject.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/SpriteTouchObject.h"
#include "Model/_MapObject.h"
#include "Model/_UserMapObject.h"
#include "Model/_UserTutorial.h"
#include "Scene/SceneChanger.h"
#include "UI/AdventureHooks.h"
#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/layout/LayoutReader.h"
#include "platform/lua/LuaEngine.h"
#include "platform/lua/LuaTypeRegistry.h"

namespace scene {

namespace {

constexpr const char* kEquipmentClose = "EquipmentSelectWindow::onClose";
constexpr const char* kScriptHookEvent = "ScriptRunner::callScriptFunc()";
/// The header's top-left corner to the equipment button.
const platform::Point kEquipmentOffset(285, -17.5f);

bool cleared(int n) { return model::_UserTutorial::isClear(n); }

// With `queued` the change goes through sendEventQueue, otherwise through sendEvent. Callers store
// the ids and the map position first, so the data is in place whenever the change is handled.
void postSceneChange(layer::SelectIndex index, bool queued) {
    event::Event* change = event::Event::make(SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(index));
    if (queued) {
        event::EventManager::sharedManager()->sendEventQueue(change);
    } else {
        event::EventManager::sharedManager()->sendEvent(change);
    }
}

}  // namespace

AdventureScene* AdventureScene::create() {
    auto* scene = new AdventureScene();
    scene->autorelease();
    return scene;
}

// onExit removes the listener too; repeating it here keeps the bus from holding a pointer to a
// destroyed scene.
AdventureScene::~AdventureScene() { event::EventManager::sharedManager()->removeListener(this); }

void AdventureScene::onEnter() {
    setupScrollView();
    placeMap();
    addBanner();
    if (layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create()) {
        menu->setSelectIndex(layer::IndexAdventure);
        addChild(menu, 100);
        setGlobalMenu(menu);
    }
    if (layer::HeaderLayer* header = layer::HeaderLayer::create()) {
        addChild(header, 100);
        setHeader(header);
    }
    scheduleUpdate();
    myui::AdventureHooks::get().showMessage("adventure");

    // Needs layoutRoot_ from placeMap, since the objects are hung below it.
    createMapObjects();
    event::EventManager* bus = event::EventManager::sharedManager();
    for (const char* key : {model::SpriteTouchObject::kTapEvent, myui::AdventurePrepare::kCloseEvent, kEquipmentClose})
        bus->addListener(key, this);
    bus->sendEvent(event::Event::make("bgm_start", std::string("alchemy/") + "bgm/field.mp3"));

    // Comes after setHeader, because the button is placed relative to the header, and before the
    // visibility check below, because loading its layout is what binds equipmentButton_.
    addEquipmentButton();
    if (!cleared(kAdventureTutorial)) {
        myui::AdventureHooks::get().runScript("adventure_tutorial_one");
        // Until this lesson is cleared the map cannot be dragged or zoomed on entering.
        if (scrollView_) scrollView_->setTouchEnabled(false);
    }
    if (equipmentButton_ && !cleared(kEquipmentTutorial)) equipmentButton_->setVisible(false);
    BaseScene::onEnter();
    analytics::GA::sendView("adventure");
}

// Leaves the bus first, so no event reaches a scene that is being taken down, and releases the
// node references last.
void AdventureScene::onExit() {
    event::EventManager::sharedManager()->removeListener(this);
    unscheduleUpdate();
    BaseScene::onExit();
    scrollView_ = nullptr;
    layoutRoot_ = nullptr;
    map_ = nullptr;
    equipmentButton_ = nullptr;
}

void AdventureScene::setupScrollView() {
    const platform::Size content = getContentAreaSize();
    contentSize_ = content;
    // The header covers the top of the content area; the map shows below it.
    scrollView_ = myui::ScrollViewCustom::create(platform::Size(content.width, content.height - layer::HeaderLayer::kHeight));
    scrollView_->setBounceable(false);
    scrollView_->setMinScale(kMinScale);
    scrollView_->setMaxScale(kMaxScale);
    scrollView_->setPosition(getContentAreaOrigin());
    addChild(scrollView_.get());
}

// map_ is bound through onAssignMember, so it is read after the load. If the layout names no
// "map", the content area's size stands in for the picture's.
void AdventureScene::placeMap() {
    platform::Node* root = loadKIVO(kLayoutPath, myui::createCustomClassLibrary());
    if (!root || !scrollView_) return;
    layoutRoot_ = root;
    const platform::Size mapSize = map_ ? map_->getContentSize() : platform::Size(contentSize_.width, contentSize_.height);
    root->setContentSize(mapSize);
    // The scroll view's offset is the container's lower-left corner; zoom keeps the point between
    // the fingers still on its own.
    root->setAnchorPoint(platform::Point(0, 0));
    scrollView_->setContainer(root);
    scrollView_->setContentSize(mapSize);

    // The position is the marker of a stored view: the zoom is looked up if a position was kept,
    // and a missing zoom counts as 1. Removing the position makes the stored view good for one
    // visit; a zoom left behind has no effect without it.
    if (auto* kept = platform::dyncast<platform::Node>(model::GlobalEntity::getObject(kPosKey))) {
        const platform::Point at = kept->getPosition();
        model::GlobalEntity::removeObject(kPosKey);
        float scale = 1.0f;
        if (auto* stored = platform::dyncast<platform::Float>(model::GlobalEntity::getObject(kScaleKey)))
            scale = stored->getValue();
        // The scale is applied before the offset, and the clamp keeps a stored value within the
        // limits given to the scroll view.
        root->setScale(std::clamp(scale, kMinScale, kMaxScale));
        scrollView_->setContentOffset(at, false);
    } else {
        root->setScale(1.0f);
        // Centres the picture in the full content area, then shifts it 25 left and 50 up. With an
        // area of 640 x 800 and a map of 1000 x 1200 the offset is (-205, -150), where plain
        // centring would give (-180, -200).
        scrollView_->setContentOffset(platform::Point((contentSize_.width - mapSize.width - 50) * 0.5f,
                                                      (contentSize_.height - mapSize.height + 100) * 0.5f),
                                      false);
    }
}

void AdventureScene::createMapObjects() {
    platform::Node* holder = layoutRoot_ ? layoutRoot_->getChildByTag(kObjectLayerTag) : nullptr;
    if (!holder) {
        PLATFORM_LOG_ERROR("AdventureScene: the map layout has no child tagged %d for the map objects", kObjectLayerTag);
        return;
    }
    // The row checks and insertions of the whole loop share one transaction. An object skipped by
    // `continue` keeps its row changes, as the commit after the loop covers them too.
    marrowdin::Transaction transaction(model::_UserMapObject::getConnection());
    for (const model::_MapObject::ptr& mapObject : model::_MapObject::getAll()) {
        // Runs before the row is read, so the icons set below show the flags as this check left
        // them.
        model::_UserMapObject::checkInfoAndUpdate(mapObject);
        // Objects open from the start get their row the first time the map is seen.
        const model::_UserMapObject::ptr row = model::_UserMapObject::get(mapObject->id, mapObject->lock == 0);
        // A locked object without a row stays off the map, and getMapObjectNode then returns null
        // for its id.
        if (!row) continue;
        model::SpriteTouchObject* object = model::SpriteTouchObject::create();
        if (!object->init(mapObject->id, kMapObjectPath)) continue;
        object->setPosition(platform::Point(static_cast<float>(mapObject->x), static_cast<float>(mapObject->y)));
        object->setIconNew(row->is_new != 0);
        object->setIconInfo(row->is_info != 0);
        object->setTextButton(mapObject->getTitleName());
        object->setTextButtonOffset(static_cast<float>(mapObject->name_offset));
        object->setSprite(mapObject->getSpriteName());
        // The id doubles as the tag by which getMapObjectNode finds the object again.
        object->setTag(mapObject->id);
        holder->addChild(object);
    }
    transaction.commit();
}

// The offset is added to the header's position, or to the top-left of the content area when there
// is no header. In an area 960 high without a header the button lands at (285, 942.5).
void AdventureScene::addEquipmentButton() {
    platform::Node* node = platform::layout::LayoutReader::load(kEquipmentButtonPath, this, myui::createCustomClassLibrary());
    if (!node) return;
    const platform::Point header = getHeader() ? getHeader()->getPosition() : platform::Point(0, contentSize_.height);
    node->setPosition(header + kEquipmentOffset);
    addChild(node, 1);
}

myui::AdventurePrepare* AdventureScene::getPrepare() const {
    return platform::dyncast<myui::AdventurePrepare>(getChildByTag(kPrepareTag));
}

model::SpriteTouchObject* AdventureScene::getMapObjectNode(int mapObjectId) const {
    platform::Node* holder = layoutRoot_ ? layoutRoot_->getChildByTag(kObjectLayerTag) : nullptr;
    return holder ? platform::dyncast<model::SpriteTouchObject>(holder->getChildByTag(mapObjectId)) : nullptr;
}

// Saves the layout root's own position, which placeMap hands back as the scroll view's content
// offset. The point travels inside a plain node because GlobalEntity keeps objects, not bare
// points. Call it while layoutRoot_ is still set, that is, before onExit.
void AdventureScene::storePosition() {
    if (!layoutRoot_) return;
    platform::Node* kept = platform::Node::create();
    kept->setPosition(layoutRoot_->getPosition());
    model::GlobalEntity::setObject(kept, kPosKey);
    model::GlobalEntity::setObject(platform::Float::create(layoutRoot_->getScale()), kScaleKey);
}

// Any tap on a known map object clears its "new" mark, in the row and on the icon, even if nothing
// opens afterwards. A city leaves the screen at once; a dungeon opens the preparation window.
void AdventureScene::onTapMapObject(model::SpriteTouchObject* object) {
    const model::_MapObject::ptr mapObject = model::_MapObject::findOne(object->getObjectId());
    if (!mapObject) return;
    model::_UserMapObject::setNew(mapObject->id, false);
    object->setIconNew(false);
    if (mapObject->isCity()) {
        model::GlobalEntity::setIntegerObject(mapObject->getCityId(), "cityId");
        storePosition();
        postSceneChange(layer::IndexCity, false);
        return;
    }
    // An open preparation window blocks a second one, which would share its tag and make
    // getPrepare ambiguous.
    if (!mapObject->isDungeon() || getPrepare()) return;
    event::EventManager::sharedManager()->sendEvent(event::Event::make(kScriptHookEvent));
    myui::AdventurePrepare* window = myui::AdventurePrepare::create(mapObject->getDungeonId());
    // Remembered so that onPrepareClosed can refresh this object's info icon.
    window->setObject(object);
    window->setPosition(getContentCenterWithoutMessageBox());
    window->setTag(kPrepareTag);
    // With the scroll view at z-order 0 the window gets 2: above the equipment button at 1, below
    // the menu and header at 100.
    addChild(window, (scrollView_ ? scrollView_->getZOrder() : 0) + 2);
}

void AdventureScene::onPrepareClosed(myui::AdventurePrepare* window) {
    // Removing the window from its parent may drop the last other reference, yet its choice is
    // still read below.
    platform::RefPtr<myui::AdventurePrepare> keep(window);
    auto* object = platform::dyncast<model::SpriteTouchObject>(window->getObject());
    window->removeFromParent();
    if (object) {
        const model::_MapObject::ptr mapObject = model::_MapObject::findOne(object->getObjectId());
        model::_UserMapObject::checkInfoAndUpdate(mapObject);
        if (const model::_UserMapObject::ptr row = mapObject ? model::_UserMapObject::get(mapObject->id)
                                                             : model::_UserMapObject::ptr())
            object->setIconInfo(row->is_info != 0);
    }
    // Closing without setting out ends here, with the info icon refreshed and the player still on
    // the map.
    if (!window->getIsGotoAdventure()) return;
    model::GlobalEntity::setIntegerObject(window->getDungeonId(), "dungeonId");
    model::GlobalEntity::setIntegerObject(window->getSelectArea(), "areaId");
    storePosition();
    postSceneChange(layer::IndexAdventureMap, true);
}

// When the equipment window does not open, nothing else changes. Otherwise messages are hidden and
// the map is frozen until the kEquipmentClose event, where onEvent undoes both.
void AdventureScene::onCharaEquip() {
    if (!myui::AdventureHooks::get().openEquipment(this)) return;
    myui::AdventureHooks::get().setMessagesVisible(false);
    if (scrollView_) scrollView_->setTouchEnabled(false);
    analytics::GA::sendView("adventure_equipment");
}

void AdventureScene::onEvent(event::Event* event) {
    if (!event) return;
    // A handler may trigger a scene change, so the scene holds itself until the event is dealt
    // with.
    platform::RefPtr<AdventureScene> keep(this);
    platform::Ref* object = event->getObject();
    if (event->isEqualKey(model::SpriteTouchObject::kTapEvent)) {
        auto* touched = platform::dyncast<model::SpriteTouchObject>(object);
        // Map objects sit two levels below the layout root (root, object layer, object), so this
        // accepts taps from this scene's own map and ignores touch objects elsewhere.
        if (touched && touched->getParent() && touched->getParent()->getParent() == layoutRoot_.get())
            onTapMapObject(touched);
    } else if (event->isEqualKey(myui::AdventurePrepare::kCloseEvent)) {
        auto* window = platform::dyncast<myui::AdventurePrepare>(object);
        if (window && window->getParent() == this) onPrepareClosed(window);
    } else if (event->isEqualKey(kEquipmentClose)) {
        myui::AdventureHooks::get().setMessagesVisible(true);
        if (scrollView_) scrollView_->setTouchEnabled(true);
    }
}

// Entries may be null, for example "firstDungeon" while that object is not shown. The preparation
// window's values come last, so on an equal name they replace the scene's when bindScriptValue
// stores them in order.
std::vector<std::pair<std::string, platform::Ref*>> AdventureScene::getScriptValues() const {
    std::vector<std::pair<std::string, platform::Ref*>> values = {
        {"rootLayer", layoutRoot_.get()}, {"map", map_.get()}, {"firstDungeon", getMapObjectNode(kFirstDungeonTag)}};
    if (const myui::AdventurePrepare* prepare = getPrepare())
        for (const auto& value : prepare->getScriptValues()) values.push_back(value);
    return values;
}

void AdventureScene::bindScriptValue(lua_State* L) {
    for (const auto& [name, object] : getScriptValues()) {
        platform::lua::LuaTypeRegistry::pushObject(L, object);
        platform::lua::LuaEngine::setGlobalRaw(L, name.c_str());
    }
}

bool AdventureScene::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    // The comma operator drops the macro's result, so a recognised name reports true whatever
    // became of the node.
    if (name == "map") return MYUI_BIND_MEMBER(map_, node), true;
    if (name == "equipmentButton") return MYUI_BIND_MEMBER(equipmentButton_, node), true;
    return false;
}

platform::layout::MenuHandler AdventureScene::onResolveMenuItemHandler(platform::Ref* target,
                                                                       const std::string& name) {
    if (target != this) return {};
    if (name == "onCharaEquip") return [this](platform::Ref*) { onCharaEquip(); };
    return {};
}

// Controls share the menu items' handlers by name, and the event mask is ignored. The inner
// handler is captured by value because the local one ends with this call.
platform::layout::ControlHandler AdventureScene::onResolveControlHandler(platform::Ref* target,
                                                                         const std::string& name, std::uint32_t) {
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

}  // namespace scene
