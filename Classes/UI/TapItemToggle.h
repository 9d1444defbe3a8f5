#pragma once

#include "UI/TapItemBase.h"

namespace myui {

/// \brief A list entry with an on/off mark, for choosing companions and equipment.
class TapItemToggle : public TapItemBase {
public:
    static TapItemToggle* create();
    ~TapItemToggle() override;

    virtual platform::Sprite* getToggleIcon() const { return toggleIcon_.get(); }
    virtual void setToggleIcon(platform::Sprite* icon);
    virtual platform::Label* getPriceText() const { return priceText_.get(); }
    virtual void setPriceText(platform::Label* label);
    virtual platform::Label* getPriceLabel() const { return priceLabel_.get(); }
    virtual void setPriceLabel(platform::Label* label);
    virtual platform::Label* getLevelText() const { return levelText_.get(); }
    virtual void setLevelText(platform::Label* label);
    virtual int getPrice() const { return price_; }
    virtual void setPrice(int price) { price_ = price; }
    /// Loads the layout with the mark off.
    void setup(const char* path, int id) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    /// The price, shown as money.
    void setPriceText(int price);
    /// The level, shown with the "common.header.level.title" format.
    void setLevelText(int level);
    void setVisibleLevelText(bool visible);

protected:
    TapItemToggle() = default;

private:
    platform::RefPtr<platform::Sprite> toggleIcon_;
    platform::RefPtr<platform::Label> priceText_;
    platform::RefPtr<platform::Label> priceLabel_;
    platform::RefPtr<platform::Label> levelText_;
    bool selected_ = false;
    int price_ = 0;
};

}  // namespace myui
