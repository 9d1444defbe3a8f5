/*
 * Shows the sales report of the player's shop and tells its owner when it is answered. create()
 * loads the layout and binds the labels, currentFigures() takes a snapshot of the shop's numbers,
 * and setup() writes such a snapshot into the labels. Since the two are separate, the figures can
 * be gathered before the shop's records change and shown afterwards. The OK button leads to
 * onOk(), which posts the close event once; the dialog does not remove itself.
 */
#include "UI/ShopSellInfoDialog.h"

#include "Model/MyShopSales.h"
#include "Model/_SystemText.h"
#include "Model/_UserShopInfo.h"
#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "UI/WidgetEvents.h"
#include "Util/Util.h"
#include "platform/layout/LayoutReader.h"

namespace myui {

namespace {
// The reputation figure has no rule yet; the label says so, in the player's language.
constexpr const char* kReputationKey = "myshop.report.reputation";
constexpr const char* kNoNextLevel = "-";
}  // namespace

ShopSellInfoDialog* ShopSellInfoDialog::create() {
    auto* dialog = new ShopSellInfoDialog();
    dialog->autorelease();
    // The dialog is passed as the owner, so the labels are bound by the time create() returns and
    // setup() may follow at once.
    platform::Node* root = platform::layout::LayoutReader::load(kLayoutPath, dialog, createCustomClassLibrary());
    dialog->setBackLayer();
    // Without a root the dialog is still returned, so callers need no null check; its labels stay
    // unbound and setup() passes over them.
    if (root) dialog->addChild(root);
    return dialog;
}

// A label the layout does not contain is skipped, so a layout may leave out some figures.
void ShopSellInfoDialog::setText(const platform::RefPtr<platform::Label>& label, const std::string& text) {
    if (label) label->setString(text);
}

// May be called again with new figures, since it replaces each text. The button title is the
// exception: once changed for past takings, it is not set back.
void ShopSellInfoDialog::setup(const Figures& figures) {
    setText(shopLevel_, std::to_string(figures.shopLevel));
    setText(totalVisitor_, std::to_string(figures.totalVisitor));
    setText(totalNum_, std::to_string(figures.totalNum));
    setText(totalPrice_, util::Util::formatMoney(figures.totalPrice));
    setText(prevPrice_, util::Util::formatMoney(figures.prevPrice));
    setText(prevVisitor_, std::to_string(figures.prevVisitor));
    setText(prevNum_, std::to_string(figures.prevNum));
    // At the highest level there is nothing left to reach, so a dash replaces the number; a 0
    // would read as a goal already met.
    setText(nextNum_, figures.hasNextLevel ? std::to_string(figures.nextNum) : kNoNextLevel);
    setText(nextVisitor_, figures.hasNextLevel ? std::to_string(figures.nextVisitor) : kNoNextLevel);
    setText(reputation_, model::_SystemText::get(kReputationKey));
    // Only takings above 0 change the button's title; otherwise it keeps the one from the layout.
    if (okButton_ && figures.prevPrice > 0)
        okButton_->setTitleForState(model::_SystemText::get("myshop.report.button.resv"), platform::ControlState::Normal);
}

// Copies the values, so the result does not follow later changes to the shop. Without a shop
// record the default figures are returned.
ShopSellInfoDialog::Figures ShopSellInfoDialog::currentFigures() {
    Figures figures;
    model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
    if (!shop) return figures;
    figures.shopLevel = shop->shop_level;
    figures.totalPrice = shop->total_price;
    figures.totalVisitor = shop->total_visitor;
    figures.totalNum = shop->total_num;
    figures.prevPrice = shop->prev_sell_price;
    figures.prevVisitor = shop->prev_visitor;
    figures.prevNum = shop->prev_sell_num;
    const model::MyShopSales::NextLevel next = model::MyShopSales::nextLevel();
    // The next two numbers are what is still missing, not the level's totals. They are copied even
    // when no next level exists, so readers must check hasNextLevel first.
    figures.hasNextLevel = next.exists;
    figures.nextNum = next.remainingSales;
    figures.nextVisitor = next.remainingVisitors;
    return figures;
}

void ShopSellInfoDialog::onOk() {
    // The report pays out once: a second tap in the same touch must not close it again.
    if (answered_) return;
    // Set before the sound and the event, so that a call made while the event is being handled
    // already finds the dialog answered.
    answered_ = true;
    // The owner may drop the dialog in response to the close event; this reference keeps it alive
    // until the method returns.
    platform::RefPtr<ShopSellInfoDialog> keep(this);
    playSelectSound();
    postWidgetEvent(kCloseEvent, this);
}

// Uses the same names as onAssignMember(), so a new label must be added in both. Null means either
// an unknown name or a label the layout did not bind; "okButton" is not a label and gives null
// too.
platform::Label* ShopSellInfoDialog::getLabel(const std::string& name) const {
    if (name == "shopLevel") return shopLevel_.get();
    if (name == "totalPrice") return totalPrice_.get();
    if (name == "totalVisitor") return totalVisitor_.get();
    if (name == "totalNum") return totalNum_.get();
    if (name == "prevPrice") return prevPrice_.get();
    if (name == "prevVisitor") return prevVisitor_.get();
    if (name == "prevNum") return prevNum_.get();
    if (name == "nextVisitor") return nextVisitor_.get();
    if (name == "nextNum") return nextNum_.get();
    if (name == "reputation") return reputation_.get();
    return nullptr;
}

bool ShopSellInfoDialog::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "shopLevel") return MYUI_BIND_MEMBER(shopLevel_, node), true;
    if (name == "totalPrice") return MYUI_BIND_MEMBER(totalPrice_, node), true;
    if (name == "totalVisitor") return MYUI_BIND_MEMBER(totalVisitor_, node), true;
    if (name == "totalNum") return MYUI_BIND_MEMBER(totalNum_, node), true;
    if (name == "prevPrice") return MYUI_BIND_MEMBER(prevPrice_, node), true;
    if (name == "prevVisitor") return MYUI_BIND_MEMBER(prevVisitor_, node), true;
    if (name == "prevNum") return MYUI_BIND_MEMBER(prevNum_, node), true;
    if (name == "nextVisitor") return MYUI_BIND_MEMBER(nextVisitor_, node), true;
    if (name == "nextNum") return MYUI_BIND_MEMBER(nextNum_, node), true;
    if (name == "reputation") return MYUI_BIND_MEMBER(reputation_, node), true;
    if (name == "okButton") return MYUI_BIND_MEMBER(okButton_, node), true;
    return false;
}

// The handler captures the dialog without retaining it, so it must not be called after the dialog
// is gone.
platform::layout::MenuHandler ShopSellInfoDialog::onResolveMenuItemHandler(platform::Ref* target,
                                                                           const std::string& name) {
    if (target != this) return {};
    if (name == "onOk") return [this](platform::Ref*) { onOk(); };
    return {};
}

// Lets the layout connect "onOk" to a control button as well as to a menu item. The event code is
// dropped, so whichever events the layout registers count as a tap, and answered_ absorbs repeats.
platform::layout::ControlHandler ShopSellInfoDialog::onResolveControlHandler(platform::Ref* target,
                                                                             const std::string& name, std::uint32_t) {
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    // An empty handler must be returned as such; wrapped in the lambda it would look valid and
    // fail when called.
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

}  // namespace myui
