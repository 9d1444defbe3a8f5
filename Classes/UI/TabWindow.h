#pragma once

#include <map>
#include <string>
#include <vector>

#include "UI/ScrollBar.h"
#include "UI/TapItemBase.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/ScrollViewDelegate.h"

namespace myui {

class TabLabel;

/// \brief A window of numbered tabs, each a scrolling grid of tap items, with optional finish,
/// back and cancel buttons and a scroll bar.
///
/// The layout's "root" holds one page per tab, tagged with the tab index; a page's children are
/// tagged 1 (its `TabLabel`), 2 (its scroll view) and 3 (its "new" mark). Only the entries in or
/// next to the visible band are shown, so lazy entries are loaded as they scroll into view.
/// Reports go on the bus with the window as the object: "TabWindow::onSelectTab()::begin",
/// "TabWindow::onSelectTab()", "TabWindow::onClose()", "TabWindow::onFinish()", "TabWindow::onBack()".
class TabWindow : public platform::Layer,
                  public platform::layout::MemberAssigner,
                  public platform::layout::MenuItemHandlerResolver,
                  public platform::layout::ControlHandlerResolver,
                  public platform::ScrollViewDelegate {
public:
    using ItemList = std::vector<platform::RefPtr<TapItemBase>>;
    using ItemMap = std::map<int, ItemList>;

    static constexpr int kPageButtonTag = 1;
    static constexpr int kPageScrollViewTag = 2;
    static constexpr int kPageNewMarkTag = 3;
    static constexpr int kRootTag = 1;
    static constexpr float kContentWidth = 300;

    /// A window built from the layout document at `path` ("kivo/alchemy/parts/TabWindow", ...).
    static TabWindow* create(const char* path);
    ~TabWindow() override;
    const char* getKindName() const override { return "TabWindow"; }

    virtual const platform::Size& getItemSize() const { return itemSize_; }
    virtual void setItemSize(const platform::Size& size) { itemSize_ = size; }
    virtual platform::Node* getRoot() const { return root_.get(); }
    virtual void setRoot(platform::Node* root) { root_ = root; }
    virtual platform::ControlButton* getFinishButton() const { return finishButton_.get(); }
    virtual void setFinishButton(platform::ControlButton* b) { finishButton_ = b; }
    virtual platform::ControlButton* getBackButton() const { return backButton_.get(); }
    virtual void setBackButton(platform::ControlButton* b) { backButton_ = b; }
    virtual platform::ControlButton* getCancelButton() const { return cancelButton_.get(); }
    virtual void setCancelButton(platform::ControlButton* b) { cancelButton_ = b; }
    virtual ScrollBar* getScrollBar() const { return scrollBar_.get(); }
    virtual void setScrollBar(ScrollBar* bar) { scrollBar_ = bar; }
    virtual platform::Label* getSelectNum() const { return selectNum_.get(); }
    virtual void setSelectNum(platform::Label* l) { selectNum_ = l; }
    virtual platform::Label* getNotFound() const { return notFound_.get(); }
    virtual void setNotFound(platform::Label* l) { notFound_ = l; }
    virtual platform::Label* getAnyText() const { return anyText_.get(); }
    virtual void setAnyTextLabel(platform::Label* l) { anyText_ = l; }
    virtual platform::Node* getBlackLayer() const { return blackLayer_.get(); }
    virtual void setBlackLayer(platform::Node* n) { blackLayer_ = n; }
    virtual int getShowIndex() const { return showIndex_; }
    virtual void setShowIndex(int index) { showIndex_ = index; }
    virtual int getSelectedIndex() const { return selectedIndex_; }
    virtual void setSelectedIndex(int index) { selectedIndex_ = index; }
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    void scrollViewDidScroll(platform::ScrollView* view) override;
    void scrollViewDidZoom(platform::ScrollView* view) override;

    /// Shows the tab's page and gives its button the title.
    void setTabName(int tab, const std::string& text);
    /// Appends an entry to the tab (the window keeps a reference until it is destroyed).
    void addItem(int tab, TapItemBase* item);
    /// Lays out every tab and shows `tab`, scrolled to the top.
    void show(int tab);
    /// The smallest tab below 10 that has an entry; 1 when none has.
    int getMinTabIndex() const;
    ItemMap getItems() const { return items_; }
    TabLabel* getTabNode(int tab) const;
    platform::Node* getPage(int tab) const;
    platform::ScrollView* getScrollView(int tab) const;
    void setNewIconForTab(int tab, bool visible);
    /// One column (true) or two (false, the default).
    void setSingleType(bool single) { singleType_ = single; }
    bool isSingleType() const { return singleType_; }
    void setVisibleFinish(bool visible);
    void setEnableFinish(bool enable);
    void setVisibleBackButton(bool visible);
    void setBackLabel(const std::string& text);
    void setFinishLabel(const std::string& text);
    void setCancelLabel(const std::string& text);
    void setAnyText(const std::string& text);
    /// Closes the window as its close button does (tutorial scripts call it).
    void onClose();

protected:
    TabWindow();

private:
    bool init(const char* path);
    void layoutTab(int tab);
    void filterVisibleItems();
    void attachScrollBar(platform::ScrollView* view, float contentHeight);
    /// A list shorter than its view stays at the top; a drag must not leave it elsewhere.
    void pinShortContent(platform::ScrollView* view);
    float contentHeight(std::size_t count) const;
    void onSelectTab(platform::Ref* sender);
    void onFinish();
    void onBack();

    platform::RefPtr<platform::Node> root_;
    platform::RefPtr<platform::ControlButton> finishButton_;
    platform::RefPtr<platform::ControlButton> backButton_;
    platform::RefPtr<platform::ControlButton> cancelButton_;
    platform::RefPtr<ScrollBar> scrollBar_;
    platform::RefPtr<platform::Label> selectNum_;
    platform::RefPtr<platform::Label> notFound_;
    platform::RefPtr<platform::Label> anyText_;
    platform::RefPtr<platform::Node> blackLayer_;
    ItemMap items_;
    std::map<int, bool> laidOut_;
    platform::Size itemSize_{150, 30};
    int showIndex_ = 0;
    int selectedIndex_ = 0;
    bool singleType_ = false;
};

}  // namespace myui
