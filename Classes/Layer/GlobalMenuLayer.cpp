/*
 * Loads the six-button bar from its layout, hands taps to SceneChanger and keeps a badge on the
 * shop button. The layer passes itself to the layout loader, so buttons and tap handlers are
 * connected by name. The six tap handlers share onTap, which plays the sound, adjusts stored
 * entries and then requests the switch. selectIndex_ decides which button stays disabled, whether
 * a tap changes the screen and whether the shop is checked. It has to be set before the layer
 * enters the scene, because onEnter already reads it.
 */
#include "Layer/GlobalMenuLayer.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/Badge.h"
#include "Layer/MyShopEconomy.h"
#include "Model/GlobalEntity.h"
#include "Util/Util.h"
#include "Scene/SceneChanger.h"
#include "platform/base/Values.h"
#include "platform/layout/LayoutBinding.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/ControlButton.h"

namespace layer {

namespace {
constexpr int kFirstCityId = 1;
}

GlobalMenuLayer* GlobalMenuLayer::create() {
    auto* menu = new GlobalMenuLayer();
    // The new object holds one reference. Failure releases it here; success leaves it to the
    // autorelease pool, so a caller must retain the menu or add it to a parent to keep it.
    if (!menu->init()) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool GlobalMenuLayer::init() {
    platform::Node* root = platform::layout::LayoutReader::load(kPath, this);
    if (!root) return false;
    root->setPosition(platform::Point(0, 0));
    root->setVisible(true);
    addChild(root);
    setPosition(platform::Point(0, kPositionY));
    return true;
}

platform::ControlButton* GlobalMenuLayer::buttonFor(SelectIndex index) const {
    switch (index) {
        case IndexCity: return getCity();
        case IndexAdventure: return getAdventure();
        case IndexAlchemy: return getAlchemy();
        case IndexMyShop: return getMyShop();
        case IndexBook: return getBook();
        case IndexEtc: return getEtc();
        default: return nullptr;
    }
}

// Does not enable the button chosen before; setEnable(true) does, as it sets all six and then
// disables the current one.
void GlobalMenuLayer::setSelectIndex(SelectIndex index) {
    selectIndex_ = index;
    if (platform::ControlButton* button = buttonFor(index)) button->setEnabled(false);
}

void GlobalMenuLayer::setEnable(bool flag) {
    for (platform::ControlButton* button : {getCity(), getAdventure(), getAlchemy(), getMyShop(), getBook(), getEtc()}) {
        if (button) button->setEnabled(flag);
    }
    // Has to follow the loop, which with a true flag has just enabled the current screen's button
    // too.
    if (platform::ControlButton* selected = buttonFor(selectIndex_)) selected->setEnabled(false);
}

void GlobalMenuLayer::addBadge(platform::ControlButton* button, int count) {
    if (!button || !button->getParent()) return;
    Badge* badge = Badge::create();
    if (!badge) return;
    badge->updateNum(count);
    // The badge goes into the button's parent, so both share its coordinates. The sums fit a
    // button anchored at its centre and a badge anchored at its lower left: a 60 by 50 button at
    // (100, 40) and a 20 by 20 badge give x = 100 + 30 - 20 - 2 = 108 and y = 40 + 25 - 20 - 4 =
    // 41.
    const platform::Point& at = button->getPosition();
    const platform::Size& size = button->getContentSize();
    const platform::Size& own = badge->getContentSize();
    badge->setPosition(platform::Point(at.x + size.width * 0.5f - own.width - 2,
                                       at.y + size.height * 0.5f - own.height - 4));
    if (button == getMyShop()) {
        // Entering the screen again checks again; one mark is enough.
        if (shopBadge_) shopBadge_->removeFromParent();
        shopBadge_ = badge;
    }
    button->getParent()->addChild(badge);
}

void GlobalMenuLayer::checkShopBadge() {
    if (selectIndex_ == IndexMyShop) return;
    MyShopEconomy& economy = MyShopEconomy::shared();
    // The sales state is refreshed first, when canCheckSelling allows it, so the conditions below
    // are asked afterwards.
    if (economy.canCheckSelling()) {
        economy.updateSellItem(util::Util::getUnixtime(), 0);
        economy.updateCheckSellingTime();
    }
    // One point per condition that holds, 0 to 3: a possible upgrade plus low stock shows 2.
    const int count = (economy.canUpgradeShopLevel() ? 1 : 0) + (economy.notEnoughStock() ? 1 : 0) +
                      (economy.nonCheckSelling() ? 1 : 0);
    if (count > 0) {
        addBadge(getMyShop(), count);
    } else if (shopBadge_) {
        // Entering again after the shop was seen to: the earlier mark no longer holds.
        shopBadge_->removeFromParent();
        shopBadge_ = nullptr;
    }
}

void GlobalMenuLayer::changeScene(int index, bool fade) { scene::SceneChanger::changeScene(index, fade); }

void GlobalMenuLayer::changeScene(Scenes scenes, bool fade) { scene::SceneChanger::changeScene(scenes, fade); }

void GlobalMenuLayer::onTap(SelectIndex index) {
    event::EventManager::sharedManager()->sendEvent(event::Event::make("se_start", std::string(kSelectSound)));
    // Dropped on an adventure tap even if that screen is already open, whereas cityId is reset
    // just when coming from another screen. Both changes precede the switch, so the next scene
    // finds them in place.
    if (index == IndexAdventure) model::GlobalEntity::removeObject("AdventureScene::pos_key");
    if (index == IndexCity && selectIndex_ != IndexCity)
        model::GlobalEntity::setObject(platform::Integer::create(kFirstCityId), "cityId");
    if (index != selectIndex_) changeScene(static_cast<int>(index), true);
}

void GlobalMenuLayer::onTapCity() { onTap(IndexCity); }
void GlobalMenuLayer::onTapAdventure() { onTap(IndexAdventure); }
void GlobalMenuLayer::onTapAlchemy() { onTap(IndexAlchemy); }
void GlobalMenuLayer::onTapMyShop() { onTap(IndexMyShop); }
void GlobalMenuLayer::onTapBook() { onTap(IndexBook); }
void GlobalMenuLayer::onTapEtc() { onTap(IndexEtc); }

bool GlobalMenuLayer::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    PLATFORM_LAYOUT_MEMBER(this, "city", platform::ControlButton, city_);
    PLATFORM_LAYOUT_MEMBER(this, "adventure", platform::ControlButton, adventure_);
    PLATFORM_LAYOUT_MEMBER(this, "alchemy", platform::ControlButton, alchemy_);
    PLATFORM_LAYOUT_MEMBER(this, "myShop", platform::ControlButton, myShop_);
    PLATFORM_LAYOUT_MEMBER(this, "book", platform::ControlButton, book_);
    PLATFORM_LAYOUT_MEMBER(this, "etc", platform::ControlButton, etc_);
    return false;
}

// Offers the same six names as onResolveControlHandler, so a layout button may be a menu item or a
// control. A renamed handler must change in both lists.
platform::layout::MenuHandler GlobalMenuLayer::onResolveMenuItemHandler(platform::Ref* target, const std::string& name) {
    PLATFORM_LAYOUT_MENU_HANDLER(this, "onTapCity", &GlobalMenuLayer::onTapCity);
    PLATFORM_LAYOUT_MENU_HANDLER(this, "onTapAdventure", &GlobalMenuLayer::onTapAdventure);
    PLATFORM_LAYOUT_MENU_HANDLER(this, "onTapAlchemy", &GlobalMenuLayer::onTapAlchemy);
    PLATFORM_LAYOUT_MENU_HANDLER(this, "onTapMyShop", &GlobalMenuLayer::onTapMyShop);
    PLATFORM_LAYOUT_MENU_HANDLER(this, "onTapBook", &GlobalMenuLayer::onTapBook);
    PLATFORM_LAYOUT_MENU_HANDLER(this, "onTapEtc", &GlobalMenuLayer::onTapEtc);
    return {};
}

platform::layout::ControlHandler GlobalMenuLayer::onResolveControlHandler(platform::Ref* target,
                                                                         const std::string& name, std::uint32_t) {
    PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onTapCity", &GlobalMenuLayer::onTapCity);
    PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onTapAdventure", &GlobalMenuLayer::onTapAdventure);
    PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onTapAlchemy", &GlobalMenuLayer::onTapAlchemy);
    PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onTapMyShop", &GlobalMenuLayer::onTapMyShop);
    PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onTapBook", &GlobalMenuLayer::onTapBook);
    PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onTapEtc", &GlobalMenuLayer::onTapEtc);
    return {};
}

void GlobalMenuLayer::onEvent(event::Event* event) { scene::SceneChanger::handleSceneChangeEvent(event); }

// Listening lasts from here to onExit. The shop is checked on every entry, so the badge can appear
// or vanish when the layer returns to the scene.
void GlobalMenuLayer::onEnter() {
    event::EventManager::sharedManager()->addListener(scene::SceneChanger::kSceneChangeKey, this);
    platform::Layer::onEnter();
    checkShopBadge();
}

void GlobalMenuLayer::onExit() {
    event::EventManager::sharedManager()->removeListener(this);
    platform::Layer::onExit();
}

}  // namespace layer
