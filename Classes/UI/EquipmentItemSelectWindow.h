#pragma once

#include <string>

#include "Model/_UserItem.h"
#include "UI/ItemSelectWindowBase.h"

namespace myui {

/// \brief The items one character may wear in one slot, one entry per item with its count, after
/// a "none" entry that empties the slot. The worn item is listed (and selected) even when no other
/// piece of it is owned. A tap chooses and closes the window at once.
class EquipmentItemSelectWindow : public ItemSelectWindowBase {
public:
    static constexpr const char* kWindowFileName = "kivo/alchemy/parts/MultiItemSelectWindowWithClose";
    static constexpr const char* kPanelFileName = "kivo/alchemy/parts/MultiItemSelectPanel";
    static constexpr float kCellWidth = 135;
    static constexpr float kCellHeight = 35;

    static EquipmentItemSelectWindow* create();
    const char* getKindName() const override { return "EquipmentItemSelectWindow"; }

    virtual int getCharaId() const { return charaId_; }
    virtual void setCharaId(int id) { charaId_ = id; }
    virtual const std::string& getCategory() const { return category_; }
    virtual void setCategory(const std::string& slot) { category_ = slot; }
    virtual const std::string& getWindowFileName() const { return windowFileName_; }
    virtual void setWindowFileName(const std::string& path) { windowFileName_ = path; }
    virtual const std::string& getPanelFileName() const { return panelFileName_; }
    virtual void setPanelFileName(const std::string& path) { panelFileName_ = path; }
    virtual ItemSelectPanel* getBlankPanel() const { return blankPanel_.get(); }
    virtual void setBlankPanel(ItemSelectPanel* panel) { blankPanel_ = panel; }
    virtual int getColNum() const { return colNum_; }
    virtual void setColNum(int columns) { colNum_ = columns; }
    virtual int getRowNum() const { return rowNum_; }
    virtual void setRowNum(int rows) { rowNum_ = rows; }

    void setup() override;
    void onEvent(event::Event* event) override;
    /// The first selected panel in grid order, or null.
    ItemSelectPanel* getSelectPanelFirst() const;
    /// One piece per item the character may wear in the slot (a dummy for a worn item with no
    /// other piece), by item id.
    model::_UserItem::list getUserItems() const;

protected:
    EquipmentItemSelectWindow() = default;
    // Entries stand for item kinds, not for the pieces a sibling might hold.
    bool excludesSiblingPieces() const override { return false; }

private:
    int wornItemId() const;

    int charaId_ = 0;
    std::string category_;
    std::string windowFileName_ = kWindowFileName;
    std::string panelFileName_ = kPanelFileName;
    platform::RefPtr<ItemSelectPanel> blankPanel_;
    int colNum_ = 2;
    int rowNum_ = 4;
};

}  // namespace myui
