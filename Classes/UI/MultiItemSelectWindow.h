#pragma once

#include "Model/_UserItem.h"
#include "UI/ItemSelectGridOptions.h"
#include "UI/ItemSelectWindowBase.h"

namespace myui {

/// \brief Chooses among the pieces, or the item kinds, of one item type (alchemy additives, shop
/// stock), or among pieces the owner gives.
///
/// With unique items each kind appears once with its count; with the item collection every kind
/// ever acquired appears, those not held now with a disabled button. One-select windows finish on
/// the first tap.
class MultiItemSelectWindow : public ItemSelectWindowBase, public ItemSelectGridOptions {
public:
    static MultiItemSelectWindow* create();
    const char* getKindName() const override { return "MultiItemSelectWindow"; }

    void setup() override;
    void onEvent(event::Event* event) override;
    /// The pieces the grid lists, before the blank panel.
    model::_UserItem::list getUserItems() const;
    /// The first selected panel in grid order, or null.
    ItemSelectPanel* getSelectPanelFirst() const;

    const model::_UserItem::list& getAnyItems() const { return anyItems_; }
    void setAnyItems(const model::_UserItem::list& pieces) { anyItems_ = pieces; }

protected:
    MultiItemSelectWindow() = default;
    bool excludesSiblingPieces() const override { return !uniqueItems_; }

private:
    model::_UserItem::list anyItems_;
};

}  // namespace myui
