/*
 * Runs the menu screen that opens web pages, fetches the present list and shows the interstitial
 * ad. Entering builds the layout, bars and sub menu, starts the music, and then either checks the
 * version or logs in. Buttons reach the methods by name: the layout asks the two resolvers for a
 * callback, and the control resolver reuses the answer of the menu resolver. The page buttons
 * share openPage, which lays a web view over the screen.
 */
#include "Scene/EtcScene.h"

#include <BuildSettings.h>

#include "Analytics/AppCCloudPlugin.h"
#include "Analytics/GA.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/BasicWebView.h"
#include "Layer/SelectIndex.h"
#include "Layer/VersionUpInfoDialog.h"
#include "Model/_SystemText.h"
#include "UI/CustomClassLoaders.h"
#include "UI/WidgetEvents.h"
#include "Util/Server.h"
#include "Util/Util.h"

namespace scene {

EtcScene* EtcScene::create() {
    auto* scene = new EtcScene();
    scene->autorelease();
    return scene;
}

// Joins the two parts as they stand. The page paths start without a slash, so the base has to end
// with one.
std::string EtcScene::webAddress(const char* path) { return std::string(settings::kWebBaseUrl) + path; }

void EtcScene::onEnter() {
    addLayoutRoot(kLayoutPath, myui::createCustomClassLibrary());
    addAdLayer();
    addHeaderAndGlobalMenu(layer::IndexEtc);
    addSubMenu(kSubMenu, myui::createCustomClassLibrary());
    scheduleUpdate();
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make("bgm_start", std::string("alchemy/") + "bgm/common.mp3"));
    BaseScene::onEnter();
    analytics::GA::sendView("etc");

    // A version check is made only for a player who is already logged in; otherwise the login is
    // started instead.
    if (util::Server::isLogin()) {
        util::Server::checkVersion();
    } else {
        util::Server::login();
    }
    util::Util::initAppCCloud();
    if (util::Util::isAppUpdate()) {
        if (layer::VersionUpInfoDialog* dialog = layer::VersionUpInfoDialog::create()) dialog->show();
    }
}

void EtcScene::onExit() {
    unscheduleUpdate();
    removeAllChildrenWithCleanup(true);
    BaseScene::onExit();
}

void EtcScene::openPage(const char* path, const char* titleKey) {
    layer::BasicWebView* page = layer::BasicWebView::create(webAddress(path), model::_SystemText::get(titleKey));
    // Order 150 is above the 100 that the event and shop screens give their header and menu.
    addChild(page, 150);
}

void EtcScene::onHelp() {
    myui::playSelectSound();
    openPage(kHelpPath, "etc.page.help");
    analytics::GA::sendView("etc_help");
}

void EtcScene::onCredit() {
    myui::playSelectSound();
    openPage(kCreditPath, "etc.page.credit");
    analytics::GA::sendView("etc_credit");
}

void EtcScene::onInfo() {
    myui::playSelectSound();
    openPage(kInfoPath, "etc.page.info");
}

void EtcScene::onPresent() {
    myui::playSelectSound();
    util::Server::getPresentList();
}

void EtcScene::onAd() {
    myui::playSelectSound();
    AppCCloudPlugin::showCutin();
    analytics::GA::sendView("etc_ad");
}

void EtcScene::onProfile() { myui::playSelectSound(); }

void EtcScene::onInvite() { myui::playSelectSound(); }

platform::layout::MenuHandler EtcScene::onResolveMenuItemHandler(platform::Ref* target, const std::string& name) {
    // An empty handler means that the name is not served here, which is also the answer for
    // another target.
    if (target != this) return {};
    if (name == "onProfile") return [this](platform::Ref*) { onProfile(); };
    if (name == "onInfo") return [this](platform::Ref*) { onInfo(); };
    if (name == "onPresent") return [this](platform::Ref*) { onPresent(); };
    if (name == "onHelp") return [this](platform::Ref*) { onHelp(); };
    if (name == "onCredit") return [this](platform::Ref*) { onCredit(); };
    if (name == "onInvite") return [this](platform::Ref*) { onInvite(); };
    if (name == "onAd") return [this](platform::Ref*) { onAd(); };
    return {};
}

platform::layout::ControlHandler EtcScene::onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                                   std::uint32_t) {
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    // Tested before wrapping, because a lambda around an empty handler would itself look like a
    // usable one.
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

}  // namespace scene
