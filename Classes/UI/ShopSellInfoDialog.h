/*
 * Declares a modal dialog whose numbers come in as one plain value and go out as label texts. The
 * layout document names its nodes and handlers, and the dialog answers for them itself through the
 * three layout interfaces it implements. A caller gets an instance from create(), hands figures to
 * setup() and hears of the OK as an event.
 */
#pragma once

#include <string>

#include "UI/ModalLayer.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"

namespace myui {

/// \brief The shop's sales report: level, totals, the period's takings and what the next level
/// still needs. Its OK posts "ShopSellInfoDialog::onClose()" with the dialog; the owner pays out
/// and removes it.
class ShopSellInfoDialog : public ModalLayer,
                           public platform::layout::MemberAssigner,
                           public platform::layout::MenuItemHandlerResolver,
                           public platform::layout::ControlHandlerResolver {
public:
    static constexpr const char* kLayoutPath = "kivo/alchemy/dialog/ShopSellInfoDialog";
    static constexpr const char* kCloseEvent = "ShopSellInfoDialog::onClose()";

    /// What the report shows; `hasNextLevel` false shows "-" for both requirements.
    struct Figures {
        // Money is held as long long and the counts as int; the defaults describe a shop with
        // nothing sold and no next level.
        int shopLevel = 0;
        long long totalPrice = 0;
        int totalVisitor = 0;
        int totalNum = 0;
        long long prevPrice = 0;
        int prevVisitor = 0;
        int prevNum = 0;
        bool hasNextLevel = false;
        int nextVisitor = 0;
        int nextNum = 0;
    };

    static ShopSellInfoDialog* create();
    const char* getKindName() const override { return "ShopSellInfoDialog"; }

    // The figures are passed in, so a report can be filled with numbers that do not come from the
    // stored row; currentFigures() supplies those that do.
    void setup(const Figures& figures);
    /// The figures of the stored shop row.
    static Figures currentFigures();
    void onOk();

    platform::Label* getLabel(const std::string& name) const;
    // The pointer is borrowed from the dialog's own reference, so a caller that stores it needs a
    // reference of its own.
    platform::ControlButton* getOkButton() const { return okButton_.get(); }

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

protected:
    ShopSellInfoDialog() = default;

private:
    void setText(const platform::RefPtr<platform::Label>& label, const std::string& text);

    // These references keep a label alive even after it leaves the node tree; they are null until
    // something is assigned.
    platform::RefPtr<platform::Label> shopLevel_;
    platform::RefPtr<platform::Label> totalPrice_;
    platform::RefPtr<platform::Label> totalVisitor_;
    platform::RefPtr<platform::Label> totalNum_;
    platform::RefPtr<platform::Label> prevPrice_;
    platform::RefPtr<platform::Label> prevVisitor_;
    platform::RefPtr<platform::Label> prevNum_;
    platform::RefPtr<platform::Label> nextVisitor_;
    platform::RefPtr<platform::Label> nextNum_;
    platform::RefPtr<platform::Label> reputation_;
    platform::RefPtr<platform::ControlButton> okButton_;
    bool answered_ = false;
};

}  // namespace myui
