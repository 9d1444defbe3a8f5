#pragma once

#include "Model/_UserItem.h"
#include "UI/ItemSelectWindowBase.h"

namespace myui {

/// \brief Chooses `needNum` pieces of one item, at or above a minimum quality, from a grid of six
/// columns in ascending quality.
///
/// Taps beyond the needed number are refused, or with select-and-clear replace the oldest choice.
/// The automatic selections fill up with the lowest or the highest pieces, and only with stored
/// pieces: fillers and dummy pieces are never chosen, nor pieces a sibling window holds.
class SameItemSelectWindow : public ItemSelectWindowBase {
public:
    static constexpr const char* kLayoutPath = "kivo/alchemy/parts/ItemSelectWindow";
    static constexpr int kColumns = 6;
    static constexpr int kMinRows = 3;
    static constexpr float kCellSize = 45;

    static SameItemSelectWindow* create(int itemId, int needNum);
    static SameItemSelectWindow* create(int itemId, int needNum, int minimumQuality);
    const char* getKindName() const override { return "SameItemSelectWindow"; }

    void setup() override;
    /// Lists the item's pieces, then `extraPieces` (a dummy standing for a worn piece, say).
    void setup(const model::_UserItem::list& extraPieces);
    void onEvent(event::Event* event) override;

    void autoSelectLow();
    void autoSelectHigh();
    void onAutoSelect() { autoSelectLow(); }
    bool isEnough() const { return getSelectedNum() == needNum_; }

    int getItemId() const { return itemId_; }
    void setItemId(int itemId) { itemId_ = itemId; }
    int getQuality() const { return quality_; }
    void setQuality(int quality) { quality_ = quality; }
    bool getSelectAndClear() const { return selectAndClear_; }
    void setSelectAndClear(bool on) { selectAndClear_ = on; }

    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;

protected:
    SameItemSelectWindow(int itemId, int needNum, int minimumQuality);

private:
    /// A panel the automatic selection may take.
    bool canAutoSelect(const ItemSelectPanel* panel) const;

    int itemId_;
    int quality_;
    bool selectAndClear_ = false;
};

}  // namespace myui
