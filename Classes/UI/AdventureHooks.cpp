/*
 * Keeps one process-wide set of callbacks through which the adventure screens reach scripts,
 * messages and the equipment window. The set starts out filled with defaults, and `install` fills
 * each gap before storing, so callers of `get` can invoke any hook without testing it.
 */
#include "UI/AdventureHooks.h"

#include <utility>

#include "Scene/BaseScene.h"
#include "UI/EquipmentSelectWindow.h"
#include "platform/base/Log.h"

namespace myui {

namespace {

AdventureHooks defaults() {
    AdventureHooks hooks;
    hooks.runScript = [](const std::string& name) {
        PLATFORM_LOG_INFO("Adventure: script \"%s\" is not run: scripts are not available yet", name.c_str());
    };
    hooks.showMessage = [](const std::string&) {};
    hooks.setMessagesModal = [](bool) {};
    hooks.setMessagesVisible = [](bool) {};
    // The party's equipment, as the alchemy screen opens it; the world map waits for its close.
    hooks.openEquipment = [](platform::Node* parent) {
        if (!parent) return false;
        EquipmentSelectWindow* window = EquipmentSelectWindow::create();
        // Both checks come before the window is attached, so a false result leaves `parent`
        // unchanged.
        if (!window || !window->getTabWindow()) return false;
        window->setPosition(scene::BaseScene::getContentCenterWithoutMessageBox());
        parent->addChild(window, 10);
        return true;
    };
    return hooks;
}

AdventureHooks& installed() {
    // Built on first use, so `get` works even before any `install`.
    static AdventureHooks hooks = defaults();
    return hooks;
}

}  // namespace

void AdventureHooks::install(AdventureHooks hooks) {
    // Gaps are filled from fresh defaults, not from the current set: installing only `showMessage`
    // resets an earlier `runScript` to the logging one.
    const AdventureHooks fallback = defaults();
    if (!hooks.runScript) hooks.runScript = fallback.runScript;
    if (!hooks.showMessage) hooks.showMessage = fallback.showMessage;
    if (!hooks.setMessagesModal) hooks.setMessagesModal = fallback.setMessagesModal;
    if (!hooks.setMessagesVisible) hooks.setMessagesVisible = fallback.setMessagesVisible;
    if (!hooks.openEquipment) hooks.openEquipment = fallback.openEquipment;
    installed() = std::move(hooks);
}

const AdventureHooks& AdventureHooks::get() { return installed(); }

}  // namespace myui
