#pragma once

#include <string>

#include "UI/TapItemBase.h"

namespace myui {

/// \brief The standard list entry: item icon, name, count, quality and price, with a lazy set-up
/// that loads the layout only when the entry is first shown.
///
/// While the entry is lazy, whatever the owner sets is remembered and replayed at the set-up, so a
/// long list costs a layout load only for the entries that scroll into view.
class TapItem : public TapItemBase {
public:
    static TapItem* create();
    ~TapItem() override;

    virtual int getItemId() const { return itemId_; }
    virtual void setItemId(int itemId) { itemId_ = itemId; }
    virtual int getNum() const { return num_; }
    virtual void setNum(int num) { num_ = num; }
    virtual int getPrice() const { return price_; }
    virtual void setPrice(int price) { price_ = price; }
    virtual int getQuality() const { return quality_; }
    virtual void setQuality(int quality) { quality_ = quality; }
    virtual const std::string& getNameStr() const { return nameStr_; }
    virtual void setNameStr(const std::string& name) { nameStr_ = name; }
    virtual const std::string& getFileName() const { return fileName_; }
    virtual void setFileName(const std::string& file) { fileName_ = file; }
    virtual bool getLazySetup() const { return lazySetup_; }
    virtual void setLazySetup(bool lazy) { lazySetup_ = lazy; }
    using TapItemBase::setup;
    virtual void setup(const char* path, int id, int itemId, const std::string& name, int num);
    /// Keeps the arguments; the layout is loaded when the entry first becomes visible.
    virtual void setupLazy(const char* path, int id, int itemId, const std::string& name, int num);
    virtual void setVisibleNewIcon(bool visible);
    virtual void setVisibleQualityText(bool visible);
    virtual void setVisibleNumText(bool visible);
    virtual void setVisiblePriceText(bool visible);
    virtual void setPriceTextColor(const platform::Color3B& color);
    virtual void setNumTextColor(const platform::Color3B& color);
    /// At the lazy set-up, colour the price like the name label.
    virtual void setLazyTextColorPrice();
    /// At the lazy set-up, colour the second text like the name label.
    virtual void setLazyTextColorAnyText2();

    void setVisible(bool visible) override;
    void setIconSprite(platform::Sprite* sprite) override;
    void setEnable(bool enable) override;
    void setShadowSprite(bool on) override;
    void setName(const std::string& name) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;

    /// The count, shown as "x%d".
    void updateNum(int num);
    /// The quality, shown with the "common.quality.text" format.
    void setQualityText(int quality);
    /// The price, shown as money.
    void setPriceText(int price);

    platform::Label* getNumLabel() const { return numLabel_.get(); }
    platform::Label* getQualityLabel() const { return qualityLabel_.get(); }
    platform::Label* getPriceLabel() const { return priceLabel_.get(); }
    platform::Sprite* getNewIcon() const { return newIcon_.get(); }

protected:
    TapItem() = default;

private:
    void runLazySetup();

    int itemId_ = 0;
    int num_ = 0;
    int price_ = 0;
    int quality_ = 0;
    bool lazySetup_ = false;
    std::string fileName_;
    std::string nameStr_;
    platform::RefPtr<platform::Label> numLabel_;
    platform::RefPtr<platform::Label> qualityLabel_;
    platform::RefPtr<platform::Label> priceLabel_;
    platform::RefPtr<platform::Sprite> newIcon_;

    platform::RefPtr<platform::Sprite> rememberedIcon_;
    bool rememberedEnable_ = true;
    bool rememberedShadow_ = false;
    bool visibleNewIcon_ = false;
    bool visibleQualityText_ = true;
    bool visibleNumText_ = true;
    bool visiblePriceText_ = true;
    platform::Color3B priceColor_;
    bool priceColorGiven_ = false;
    platform::Color3B numColor_;
    bool numColorGiven_ = false;
    bool qualityTextGiven_ = false;
    bool priceTextGiven_ = false;
    bool lazyColorPrice_ = false;
    bool lazyColorAnyText2_ = false;
};

}  // namespace myui
