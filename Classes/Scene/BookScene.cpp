/*
 * Runs the item book screen, where a list window and the sub menu take turns: opening the list
 * hides the menu, and closing it or failing to build it shows the menu again. Entering builds the
 * layout and bars and then subscribes to the bus; leaving undoes both. A layout control named
 * "onItemBook" fills the list, and from then on entry taps and the window's closing come back
 * through onEvent.
 */
#include "Scene/BookScene.h"

#include <map>

#include "Analytics/GA.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/ItemDetailDialog.h"
#include "Layer/SelectIndex.h"
#include "Model/_Item.h"
#include "Model/_SystemText.h"
#include "Model/_UserItem.h"
#include "UI/CustomClassLoaders.h"
#include "UI/TapItem.h"
#include "UI/WidgetEvents.h"
#include "platform/base/Log.h"

namespace scene {

namespace {
// The bus key under which a tab window reports its closing; the event's object is the window
// itself.
constexpr const char* kTabClose = "TabWindow::onClose()";
}  // namespace

BookScene* BookScene::create() {
    auto* scene = new BookScene();
    scene->autorelease();
    return scene;
}

BookScene::~BookScene() { event::EventManager::sharedManager()->removeListener(this); }

void BookScene::onEnter() {
    layoutRoot_ = addLayoutRoot(kLayoutPath, myui::createCustomClassLibrary());
    addAdLayer();
    addHeaderAndGlobalMenu(layer::IndexBook);
    addSubMenu(kSubMenu, myui::createCustomClassLibrary());
    scheduleUpdate();
    initEvent();
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make("bgm_start", std::string("alchemy/") + "bgm/common.mp3"));
    BaseScene::onEnter();
    analytics::GA::sendView("book");
}

void BookScene::onExit() {
    unscheduleUpdate();
    removeAllChildrenWithCleanup(true);
    cleanupEvent();
    BaseScene::onExit();
    // Removing the children does not drop these two references, so they are cleared by hand.
    itemList_ = nullptr;
    layoutRoot_ = nullptr;
}

void BookScene::initEvent() {
    event::EventManager* bus = event::EventManager::sharedManager();
    bus->addListener(myui::TapItemBase::kTapEvent, this);
    bus->addListener(kTabClose, this);
}

void BookScene::cleanupEvent() { event::EventManager::sharedManager()->removeListener(this); }

void BookScene::onItemBook() {
    myui::playSelectSound();
    if (platform::Node* menu = getSubMenu()) menu->setVisible(false);

    // A list that is still open leaves the tree before the pointer is overwritten, so a second
    // call cannot stack two windows.
    if (itemList_) itemList_->removeFromParent();
    itemList_ = myui::TabWindow::create(kListPath);
    if (!itemList_) {
        PLATFORM_LOG_ERROR("BookScene: the item list cannot be built");
        if (platform::Node* menu = getSubMenu()) menu->setVisible(true);
        return;
    }
    itemList_->setPosition(getContentCenterWithoutMessageBox());

    const std::map<int, int> collection = model::_UserItem::getItemCountsOfCollection();
    for (const model::_Item::ptr& item : model::_Item::all()) {
        const auto held = collection.find(item->id);
        // Being in the map decides, not the count: an item recorded with count 0 still shows its
        // name, while one with no record shows kUnknown.
        const bool acquired = held != collection.end();
        const int count = acquired ? held->second : 0;
        myui::TapItem* entry = myui::TapItem::create();
        entry->setupLazy(kEntryPath, item->id, item->id, acquired ? item->name : std::string(kUnknown), count);
        if (acquired) {
            entry->setAnyText(model::_SystemText::get("book.item.have", count));
        } else {
            entry->setShadowSprite(true);
            entry->setEnable(false);
            entry->setVisibleAnyText(false);
        }
        entry->setVisibleNumText(false);
        entry->setVisibleAnyText2(false);
        const char* kind = item->isTypeRecipe()          ? "book.item.label.recipe"
                           : item->isTypeShopDecorate()  ? "book.item.label.shop_decorate"
                           : item->isTypeCompoundItem()  ? "book.item.label.compound_item"
                                                         : nullptr;
        // For these three kinds a label takes the place of the "have" count, whether or not the
        // item was acquired. Other items keep the texts set above.
        if (kind) {
            entry->setVisibleAnyText(false);
            entry->setAnyText2(model::_SystemText::get(kind));
            entry->setVisibleAnyText2(true);
        }
        itemList_->addItem(item->getItemCategoryId(), entry);
    }
    // Tabs are numbered from 1, so category 1 takes its name from "item.category.1".
    for (int category = 1; category <= kCategories; ++category)
        itemList_->setTabName(category, model::_SystemText::get(("item.category." + std::to_string(category)).c_str()));
    itemList_->setSelectedIndex(1);
    itemList_->show(1);
    addChild(itemList_.get(), 10);
    mode_ = kModeItemList;
    analytics::GA::sendView("book_item");
}

void BookScene::onEvent(event::Event* event) {
    if (!event) return;
    platform::Ref* object = event->getObject();
    if (event->isEqualKey(myui::TapItemBase::kTapEvent)) {
        if (mode_ != kModeItemList) return;
        auto* entry = platform::dyncast<myui::TapItem>(object);
        // mode_ keeps its value after the list closes, so the itemList_ test is what turns away a
        // tap that arrives later.
        if (!entry || !itemList_) return;
        if (layer::ItemDetailDialog* dialog = layer::ItemDetailDialog::create()) {
            if (dialog->setup(entry->getItemId())) dialog->show();
        }
    } else if (event->isEqualKey(kTabClose)) {
        auto* window = platform::dyncast<myui::TabWindow>(object);
        // Another window may close under the same key; the menu returns for this screen's own list
        // alone.
        if (window && window == itemList_.get()) {
            itemList_ = nullptr;
            if (platform::Node* menu = getSubMenu()) menu->setVisible(true);
        }
    }
}

platform::layout::MenuHandler BookScene::onResolveMenuItemHandler(platform::Ref*, const std::string&) { return {}; }

platform::layout::ControlHandler BookScene::onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                                    std::uint32_t) {
    // Names meant for another target get an empty handler. The lambda holds a bare `this`, so it
    // must not outlive the screen.
    if (target != this) return {};
    if (name == "onItemBook") return [this](platform::Ref*, std::uint32_t) { onItemBook(); };
    return {};
}

}  // namespace scene
