/*
 * Keeps the settings of a selection grid as plain values for a window class to inherit. The
 * setters only store: nothing is loaded or laid out again, so a value has to be set before the
 * window builds its grid from it. Derived classes can also reach the fields directly.
 */
#pragma once

#include <string>

#include "UI/ItemSelectPanel.h"
#include "platform/base/RefPtr.h"

namespace myui {

/// \brief The options the multi-item and any-item selection windows share: what they list, how
/// a tap behaves, which documents they load and the grid's shape.
class ItemSelectGridOptions {
public:
    // These two paths are only starting values; the file name setters replace them for a single
    // window.
    static constexpr const char* kDefaultWindowFileName = "kivo/alchemy/parts/MultiItemSelectWindow";
    static constexpr const char* kDefaultPanelFileName = "kivo/alchemy/parts/MultiItemSelectPanel";
    static constexpr float kCellWidth = 135;
    // With the default 2 columns and 4 rows, the cells cover 270 by 140.
    static constexpr float kCellHeight = 35;

    // Virtual, so that deleting a window through this base also runs its own destructor.
    virtual ~ItemSelectGridOptions() = default;

    bool getUseBlankPanel() const { return useBlankPanel_; }
    void setUseBlankPanel(bool on) { useBlankPanel_ = on; }
    bool getOneSelect() const { return oneSelect_; }
    void setOneSelect(bool on) { oneSelect_ = on; }
    bool getUniqueItems() const { return uniqueItems_; }
    void setUniqueItems(bool on) { uniqueItems_ = on; }
    bool getCountByShop() const { return countByShop_; }
    void setCountByShop(bool on) { countByShop_ = on; }
    bool getUseItemCollection() const { return useItemCollection_; }
    void setUseItemCollection(bool on) { useItemCollection_ = on; }
    const std::string& getItemType() const { return itemType_; }
    void setItemType(const std::string& type) { itemType_ = type; }
    const std::string& getTitle() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    // The reference follows later changes and is valid only as long as this object.
    const std::string& getWindowFileName() const { return windowFileName_; }
    void setWindowFileName(const std::string& path) { windowFileName_ = path; }
    const std::string& getPanelFileName() const { return panelFileName_; }
    void setPanelFileName(const std::string& path) { panelFileName_ = path; }
    ItemSelectPanel* getBlankPanel() const { return blankPanel_.get(); }
    // The panel is held by a counted reference; passing null lets it go.
    void setBlankPanel(ItemSelectPanel* panel) { blankPanel_ = panel; }
    int getColNum() const { return colNum_; }
    void setColNum(int columns) { colNum_ = columns; }
    int getRowNum() const { return rowNum_; }
    void setRowNum(int rows) { rowNum_ = rows; }
    bool getUseAnyItems() const { return useAnyItems_; }
    void setUseAnyItems(bool on) { useAnyItems_ = on; }

protected:
    bool useBlankPanel_ = false;
    bool oneSelect_ = false;
    // The only switch that starts switched on.
    bool uniqueItems_ = true;
    bool countByShop_ = false;
    bool useItemCollection_ = false;
    std::string itemType_;
    // Stays in place until setTitle() is called.
    std::string title_ = "AAAA";
    std::string windowFileName_ = kDefaultWindowFileName;
    std::string panelFileName_ = kDefaultPanelFileName;
    // Null until a panel is set.
    platform::RefPtr<ItemSelectPanel> blankPanel_;
    int colNum_ = 2;
    int rowNum_ = 4;
    bool useAnyItems_ = false;
};

}  // namespace myui
