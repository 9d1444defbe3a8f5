#pragma once

#include <vector>

#include "UI/AnyItemSelectPanel.h"
#include "UI/ItemSelectGridOptions.h"
#include "UI/ItemSelectWindowBase.h"

namespace myui {

/// \brief Chooses among panels its owner made (skills, commands); removes itself when finished.
class AnyItemSelectWindow : public ItemSelectWindowBase, public ItemSelectGridOptions {
public:
    using AnyPanelList = std::vector<platform::RefPtr<AnyItemSelectPanel>>;

    static AnyItemSelectWindow* create();
    const char* getKindName() const override { return "AnyItemSelectWindow"; }

    void setup() override;
    void onEvent(event::Event* event) override;
    /// Reports the close, then takes the window off its parent.
    void onFinish() override;
    /// The first selected panel in grid order, or null.
    ItemSelectPanel* getSelectPanelFirst() const;

    const AnyPanelList& getAnyItems() const { return anyItems_; }
    void setAnyItems(const AnyPanelList& panels) { anyItems_ = panels; }
    void addAnyItem(AnyItemSelectPanel* panel) { anyItems_.emplace_back(panel); }

protected:
    AnyItemSelectWindow() = default;
    // The panels' ids are the owner's, not stored pieces.
    bool excludesSiblingPieces() const override { return false; }

private:
    AnyPanelList anyItems_;
};

}  // namespace myui
