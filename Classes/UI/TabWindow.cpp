/*
 * Runs a tabbed window whose pages come from a layout document and whose entries come from the
 * owner. The owner names tabs and adds entries, then calls show(), which measures an entry, lays
 * out the tabs and brings one page's scroll view forward. From then on scroll callbacks keep the
 * entries' visibility and the shared scroll bar in step with the offset. Showing an entry is also
 * what loads a lazy one, so the visibility filter decides when that work happens. Button taps
 * arrive through handlers resolved by name and leave as events on the bus.
 */
#include "UI/TabWindow.h"

#include <cmath>

#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "UI/TabLabel.h"
#include "UI/WidgetEvents.h"
#include "platform/base/Log.h"
#include "platform/layout/LayoutReader.h"

namespace myui {

namespace {

// Accepts a null page, so callers can pass a lookup result straight in.
platform::ControlButton* pageButton(platform::Node* page) {
    return page ? platform::dyncast<platform::ControlButton>(page->getChildByTag(TabWindow::kPageButtonTag))
                : nullptr;
}

}  // namespace

TabWindow::TabWindow() = default;

TabWindow::~TabWindow() {
    // The pages' views may outlive the window in someone else's hands; they must not call back.
    for (const auto& entry : items_)
        if (platform::ScrollView* view = getScrollView(entry.first))
            if (view->getDelegate() == this) view->setDelegate(nullptr);
}

TabWindow* TabWindow::create(const char* path) {
    auto* window = new TabWindow();
    window->autorelease();
    // A failed load still yields a window, but one without pages: the lookups return null and the
    // setters do nothing visible.
    window->init(path);
    return window;
}

bool TabWindow::init(const char* path) {
    platform::Node* loaded =
        platform::layout::LayoutReader::load(path ? path : "", this, createCustomClassLibrary());
    if (!loaded) return false;
    // Pages start hidden; setTabName() and show() reveal those in use, so a page with neither
    // title nor entries stays out of sight unless it is the one shown.
    if (root_)
        for (const auto& page : root_->getChildren()) page->setVisible(false);
    if (finishButton_) finishButton_->setVisible(false);
    // This tags the loaded document node, not root_, which is the node inside it that holds the
    // pages.
    loaded->setTag(kRootTag);
    addChild(loaded);
    return true;
}

bool TabWindow::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "root") return MYUI_BIND_MEMBER(root_, node), true;
    if (name == "finishButton") return MYUI_BIND_MEMBER(finishButton_, node), true;
    if (name == "backButton") return MYUI_BIND_MEMBER(backButton_, node), true;
    if (name == "cancelButton") return MYUI_BIND_MEMBER(cancelButton_, node), true;
    if (name == "scrollBar") return MYUI_BIND_MEMBER(scrollBar_, node), true;
    if (name == "selectNum") return MYUI_BIND_MEMBER(selectNum_, node), true;
    if (name == "notFound") return MYUI_BIND_MEMBER(notFound_, node), true;
    if (name == "anyText") return MYUI_BIND_MEMBER(anyText_, node), true;
    if (name == "blackLayer") return MYUI_BIND_MEMBER(blackLayer_, node), true;
    return false;
}

platform::layout::MenuHandler TabWindow::onResolveMenuItemHandler(platform::Ref* target,
                                                                  const std::string& name) {
    if (target != this) return {};
    // The handlers hold the window by plain pointer, so they must not run once it has been
    // destroyed.
    if (name == "onSelectTab") return [this](platform::Ref* sender) { onSelectTab(sender); };
    if (name == "onClose") return [this](platform::Ref*) { onClose(); };
    if (name == "onFinish") return [this](platform::Ref*) { onFinish(); };
    if (name == "onBack") return [this](platform::Ref*) { onBack(); };
    return {};
}

platform::layout::ControlHandler TabWindow::onResolveControlHandler(platform::Ref* target,
                                                                    const std::string& name, std::uint32_t) {
    // Control buttons share the menu items' handler names; the event mask is dropped because the
    // handlers have no use for it.
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

platform::Node* TabWindow::getPage(int tab) const {
    return root_ ? root_->getChildByTag(tab) : nullptr;
}

TabLabel* TabWindow::getTabNode(int tab) const {
    platform::Node* page = getPage(tab);
    return page ? platform::dyncast<TabLabel>(page->getChildByTag(kPageButtonTag)) : nullptr;
}

platform::ScrollView* TabWindow::getScrollView(int tab) const {
    platform::Node* page = getPage(tab);
    return page ? platform::dyncast<platform::ScrollView>(page->getChildByTag(kPageScrollViewTag)) : nullptr;
}

void TabWindow::setTabName(int tab, const std::string& text) {
    if (platform::Node* page = getPage(tab)) {
        page->setVisible(true);
        if (platform::ControlButton* button = pageButton(page)) {
            button->setTitleForState(text, platform::ControlState::Normal);
            // The button of the shown tab is disabled, so it needs the text for that state too.
            if (!button->isEnabled()) button->setTitleForState(text, platform::ControlState::Disabled);
        }
    }
    // Creates an empty list if there is none, so that show() also handles a tab that has a title
    // but no entries.
    items_[tab];
}

void TabWindow::addItem(int tab, TapItemBase* item) {
    if (!item) return;
    ItemList& list = items_[tab];
    list.emplace_back(item);
    // The first entry is loaded at once: its size sets the grid of every tab.
    if (list.size() == 1) item->setVisible(true);
    laidOut_[tab] = false;
}

int TabWindow::getMinTabIndex() const {
    // The map is ordered by tab, so the first match is the smallest: with entries in tabs 3 and 12
    // the result is 3.
    for (const auto& [tab, list] : items_)
        if (tab < 10 && !list.empty()) return tab;
    return 1;
}

// Height of the whole grid, with a half-filled row counted as a full one. Five entries of height
// 30 make 3 rows and 90 points in two columns, or 150 in one. A fraction of a point is cut off: 3
// rows of 30.5 give 91.
float TabWindow::contentHeight(std::size_t count) const {
    const double rows =
        singleType_ ? static_cast<double>(count) : std::ceil(static_cast<double>(count) * 0.5);
    return static_cast<float>(static_cast<int>(rows * itemSize_.height));
}

void TabWindow::attachScrollBar(platform::ScrollView* view, float height) {
    if (!scrollBar_) return;
    const float viewHeight = view->getViewSize().height;
    scrollBar_->setLength(viewHeight - 2, height, viewHeight);
    // The bar's position is the negated vertical offset, as in scrollViewDidScroll(). At the top
    // of 500 points of content in a 200-point view that is 500 - 200 = 300.
    scrollBar_->setBarPosision(height - viewHeight);
    scrollBar_->setScrollView(view);
}

void TabWindow::layoutTab(int tab) {
    platform::Node* page = getPage(tab);
    platform::ScrollView* view = getScrollView(tab);
    if (!page || !view) return;
    page->setVisible(true);
    // Only a starting state: show() sets the buttons of all tabs once the layouts are done.
    if (platform::ControlButton* button = pageButton(page)) button->setEnabled(false);
    view->setVisible(false);
    view->setBounceable(false);
    // The entries move to a fresh container; they keep their actions and updates.
    if (platform::Node* old = view->getContainer()) old->removeAllChildrenWithCleanup(false);
    view->setContainer(platform::Layer::create());
    view->setDelegate(this);

    const ItemList& list = items_[tab];
    const float viewWidth = view->getViewSize().width;
    const float itemHeight = itemSize_.height;
    // The first entry's width stands for all of them, so entries of mixed widths would not line
    // up.
    const float firstWidth = list.empty() ? 0 : list.front()->getContentSize().width;
    const float height = list.empty() ? 0 : contentHeight(list.size());
    platform::Node* container = view->getContainer();
    for (std::size_t i = 0; i < list.size(); ++i) {
        TapItemBase* item = list[i].get();
        // Entries hang from their top-left corner, so row r's top edge is at H - r * itemHeight.
        item->setAnchorPoint(platform::Point(0, 1));
        if (singleType_) {
            item->setPosition((viewWidth - firstWidth) * 0.5f, height - static_cast<float>(i) * itemHeight);
        } else {
            // Centres the pair of columns: in a 310-point view with entries 150 wide, x0 is 5 and
            // the right column starts at 155. Entry 3 then lands in the right column, one row
            // below the top.
            const float x0 = (viewWidth - 2 * firstWidth) * 0.5f;
            item->setPosition(x0 + (i % 2 == 1 ? firstWidth : 0),
                              height - static_cast<float>(i / 2) * itemHeight);
            // Hidden until filterVisibleItems() finds the entry in the band, which puts off the
            // loading of lazy entries.
            item->setVisible(false);
        }
        container->addChild(item);
    }
    view->setContentSize(platform::Size(kContentWidth, height));
    // Content is measured from the bottom, so this offset brings its top edge to the view's top:
    // 200 - 500 = -300.
    view->setContentOffset(platform::Point(0, view->getViewSize().height - height), false);
    attachScrollBar(view, height);
}

void TabWindow::show(int tab) {
    auto found = items_.find(tab);
    if (found != items_.end() && !found->second.empty()) {
        TapItemBase* first = found->second.front().get();
        const bool wasVisible = first->isVisible();
        // A lazy entry has no real size until it is shown, so the first one is shown briefly and
        // then put back. This must come before layoutTab(), which spaces the rows by itemSize_. An
        // entry without height leaves the earlier size in force.
        first->setVisible(true);
        if (first->getContentSize().height > 0) itemSize_ = first->getContentSize();
        first->setVisible(wasVisible);
    }
    // Set before any layout, because the scroll callback and the filter both look up the current
    // view through it.
    showIndex_ = tab;
    for (const auto& entry : items_)
        if (!laidOut_[entry.first]) layoutTab(entry.first);

    for (const auto& entry : items_) {
        if (entry.first == tab) continue;
        platform::Node* page = getPage(entry.first);
        if (!page) continue;
        // The page itself stays visible since it carries the tab's button; only its scroll view is
        // hidden.
        page->setVisible(true);
        if (platform::ScrollView* view = getScrollView(entry.first)) view->setVisible(false);
        if (platform::ControlButton* button = pageButton(page)) {
            button->setEnabled(true);
            button->setHighlighted(false);
        }
    }
    const std::size_t count = found != items_.end() ? found->second.size() : 0;
    if (platform::Node* page = getPage(tab)) {
        page->setVisible(true);
        if (platform::ControlButton* button = pageButton(page)) {
            // Disabled as well as highlighted, which is why setTabName() fills in the disabled
            // title for such a button.
            button->setEnabled(false);
            button->setHighlighted(true);
        }
        if (platform::ScrollView* view = getScrollView(tab)) {
            view->setVisible(true);
            view->setBounceable(false);
            const float height = count ? contentHeight(count) : 0;
            view->setContentSize(platform::Size(kContentWidth, height));
            view->setContentOffset(platform::Point(0, view->getViewSize().height - height), false);
            // One bar serves all tabs, and layoutTab() attaches it to whichever page it handles,
            // so it has to be given back to the shown view here.
            attachScrollBar(view, height);
        }
    }
    // A tab that is unknown to items_ counts as empty.
    if (notFound_) notFound_->setVisible(count == 0);
    filterVisibleItems();
}

// Shows just the entries of the current tab that touch the view or sit right above it. It relies
// on the positions and row height that layoutTab() used.
void TabWindow::filterVisibleItems() {
    platform::ScrollView* view = getScrollView(showIndex_);
    auto found = items_.find(showIndex_);
    if (!view || found == items_.end()) return;
    const float viewHeight = view->getViewSize().height;
    const float oy = view->getContentOffset().y;
    const float h = itemSize_.height;
    for (const auto& item : found->second) {
        const float y = item->getPositionY();
        // y is an entry's top edge. With offset -300, a 200-point view and rows of 30, tops above
        // 300 and up to 530 are shown; an entry whose top is exactly 300 lies wholly below the
        // view.
        item->setVisible(-oy < y && y <= viewHeight - oy + h);
    }
}

void TabWindow::pinShortContent(platform::ScrollView* view) {
    const float viewHeight = view->getViewSize().height;
    const float height = view->getContentSize().height;
    if (height > viewHeight) return;
    // 90 points of content in a 200-point view belong at offset 110.
    const platform::Point top(0, viewHeight - height);
    // Writing only a changed offset means that a scroll report caused by this call finds nothing
    // left to correct.
    if (view->getContentOffset() != top) view->setContentOffset(top, false);
}

void TabWindow::scrollViewDidScroll(platform::ScrollView* view) {
    // Views of other tabs report here too and are ignored. The null check matters because
    // getScrollView() may return null, which would equal a null view.
    if (!view || view != getScrollView(showIndex_)) return;
    // Pinning comes first so that the filter and the bar work from the corrected offset.
    pinShortContent(view);
    filterVisibleItems();
    if (scrollBar_) scrollBar_->setBarPosision(-view->getContentOffset().y);
}

void TabWindow::scrollViewDidZoom(platform::ScrollView*) {}

void TabWindow::setNewIconForTab(int tab, bool visible) {
    if (platform::Node* page = getPage(tab))
        if (platform::Node* mark = page->getChildByTag(kPageNewMarkTag)) mark->setVisible(visible);
}

void TabWindow::setVisibleFinish(bool visible) {
    if (!finishButton_) return;
    finishButton_->setVisible(visible);
    if (cancelButton_) {
        const platform::Point& at = finishButton_->getPosition();
        // With the finish button at x = 70 the cancel button mirrors it at -70; without it, cancel
        // moves to 0. The height is the same in both cases.
        cancelButton_->setPosition(visible ? -at.x : 0, at.y);
    }
}

void TabWindow::setEnableFinish(bool enable) {
    if (finishButton_) finishButton_->setEnabled(enable);
}

void TabWindow::setVisibleBackButton(bool visible) {
    if (backButton_) backButton_->setVisible(visible);
}

void TabWindow::setBackLabel(const std::string& text) {
    if (backButton_) backButton_->setTitleForState(text, platform::ControlState::Normal);
}

void TabWindow::setFinishLabel(const std::string& text) {
    if (finishButton_) finishButton_->setTitleForState(text, platform::ControlState::Normal);
}

void TabWindow::setCancelLabel(const std::string& text) {
    if (cancelButton_) cancelButton_->setTitleForState(text, platform::ControlState::Normal);
}

void TabWindow::setAnyText(const std::string& text) {
    if (anyText_) anyText_->setString(text);
}

void TabWindow::onSelectTab(platform::Ref* sender) {
    auto* label = platform::dyncast<TabLabel>(sender);
    if (!label) return;
    // Listeners may drop the window during either event, so it is held until the method ends.
    platform::RefPtr<TabWindow> keep(this);
    selectedIndex_ = label->getIndex();
    playSelectSound();
    // Sent before show(), so a listener can still add entries to the chosen tab. At this point
    // getSelectedIndex() already gives the new tab while getShowIndex() gives the old one.
    postWidgetEvent("TabWindow::onSelectTab()::begin", this);
    show(selectedIndex_);
    postWidgetEvent("TabWindow::onSelectTab()", this);
}

void TabWindow::onClose() {
    // The owner may drop its reference while hearing the event; the window must outlive the call.
    platform::RefPtr<TabWindow> keep(this);
    playSelectSound();
    postWidgetEvent("TabWindow::onClose()", this);
    removeFromParent();
}

// Only reports; unlike onClose(), it leaves the window in its parent, and so does onBack().
void TabWindow::onFinish() {
    playSelectSound();
    postWidgetEvent("TabWindow::onFinish()", this);
}

void TabWindow::onBack() {
    playSelectSound();
    postWidgetEvent("TabWindow::onBack()", this);
}

}  // namespace myui
