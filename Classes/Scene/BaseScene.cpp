/*
 * Holds what the screens share: loading layouts with the scene as their owner, placing content
 * between the fixed bars, and the enter, update and exit steps. Derived scenes extend onEnter and
 * onExit and call these versions from their own. The position helpers all build on
 * getContentAreaSize, so a change there moves submenus, messages and centred windows together.
 */
#include "Scene/BaseScene.h"

#include "Event/EventManager.h"
#include "Manager/MessageBoxManager.h"
#include "Scene/LoadingScene.h"
#include "platform/app/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"

namespace scene {

BaseScene::~BaseScene() {
    // Scripts and dialogs look the current screen up through this pointer; never leave it dangling.
    if (LoadingScene::currentScene == this) LoadingScene::currentScene = nullptr;
    // Members of the derived scene are already destroyed at this point, so the references they
    // held no longer keep frames or textures in use.
    platform::SpriteFrameCache::shared().removeUnusedSpriteFrames();
    platform::TextureCache::shared().removeUnusedTextures();
}

// By default no handler name is known; scenes with buttons override this.
platform::layout::MenuHandler BaseScene::onResolveMenuItemHandler(platform::Ref*, const std::string&) {
    return {};
}

platform::layout::ControlHandler BaseScene::onResolveControlHandler(platform::Ref*, const std::string&,
                                                                    std::uint32_t) {
    return {};
}

// Passing this as owner lets the reader ask the scene for members and handlers during the read.
// Callers must check the result for null.
platform::Node* BaseScene::loadKIVO(const std::string& file, platform::layout::NodeLoaderLibrary* library) {
    platform::layout::LayoutReader reader(library);
    return reader.readNode(file, this);
}

platform::Node* BaseScene::addSubMenu(const std::string& name, platform::layout::NodeLoaderLibrary* library) {
    platform::Node* menu = loadKIVO("kivo/alchemy/" + name, library);
    if (!menu) return nullptr;
    const platform::Point origin = getContentAreaOrigin();
    // The name is relative to kivo/alchemy/, and the menu sits 10 below the middle of the content
    // area: with a content height of 300 it lands 140 above the origin.
    menu->setPosition(origin + platform::Point(0, getContentAreaSize().height * 0.5f - 10));
    setSubMenu(menu);
    addChild(menu);
    return menu;
}

void BaseScene::showMessage(const std::string& key, manager::IMessageBoxDelegate* delegate, bool modal) {
    manager::MessageBoxManager* messages = manager::MessageBoxManager::sharedManager();
    // The manager is shared between screens, so mode and position are set on every call before the
    // message is shown.
    messages->setModal(modal);
    messages->setPosition(getMessageOrigin());
    messages->showTap(key, delegate);
}

void BaseScene::addBanner() {
    platform::Sprite* banner = platform::Sprite::create("kivoResources/pic/banner.png");
    if (!banner) return;
    banner->setAnchorPoint(platform::Point(0, 0));
    banner->setPosition(platform::Point(0, 0));
    addChild(banner);
}

void BaseScene::onEnter() {
    platform::Scene::onEnter();
    preload();
}

void BaseScene::onExit() {
    unload();
    // Children go after unload and before the platform's own exit, so derived scenes should
    // release their pointers to them as well.
    removeAllChildrenWithCleanup(true);
    platform::Scene::onExit();
}

void BaseScene::update(float dt) {
    // Events are handled before the nodes update, so changes made by listeners are seen in the
    // same frame.
    event::EventManager::sharedManager()->execute(dt);
    platform::Scene::update(dt);
}

platform::Size BaseScene::getContentAreaSize() {
    const platform::Size visible = platform::Director::getInstance().getVisibleSize();
    return platform::Size(visible.width, visible.height - kAdHeight - kGlobalMenuHeight);
}

platform::Point BaseScene::getContentAreaOrigin() {
    const platform::Size visible = platform::Director::getInstance().getVisibleSize();
    const platform::Size content = getContentAreaSize();
    // Both widths are equal, so x is 0, and y comes to kAdHeight plus kGlobalMenuHeight.
    return platform::Point(visible.width - content.width, visible.height - content.height);
}

platform::Point BaseScene::getMessageOrigin() { return getContentAreaOrigin(); }

// The centre is lowered by 48 and raised by messageBoxHeight. For a 320 by 300 area, a height of 0
// gives (160, 102) from the origin and a height of 48 gives (160, 150).
platform::Point BaseScene::getContentCenter(float messageBoxHeight) {
    const platform::Size content = getContentAreaSize();
    return getContentAreaOrigin() +
           platform::Point(content.width * 0.5f, content.height * 0.5f - 48 + messageBoxHeight);
}

platform::Point BaseScene::getContentCenterWithoutMessageBox() { return getContentCenter(0); }

}  // namespace scene
