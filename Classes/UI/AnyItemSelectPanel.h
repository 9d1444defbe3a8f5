#pragma once

#include <cstdint>
#include <string>

#include "UI/ItemSelectPanel.h"

namespace myui {

/// \brief A selection panel whose content its owner sets (skills, commands, anything that is not a
/// stored piece).
///
/// Its id is the owner's and is never looked up as a piece; everything but the button starts
/// hidden and each setter shows what it sets.
class AnyItemSelectPanel : public ItemSelectPanel {
public:
    static constexpr const char* kDefaultPath = "kivo/alchemy/parts/MultiItemSelectPanel";

    static AnyItemSelectPanel* create(std::int64_t id, int itemId);
    static AnyItemSelectPanel* create(const char* path, std::int64_t id, int itemId);
    const char* getKindName() const override { return "AnyItemSelectPanel"; }

    using ItemSelectPanel::setAnyText;
    using ItemSelectPanel::setNumText;

    /// Shows the current frame of `sprite` in the icon.
    void setSprite(platform::Sprite* sprite);
    void setNameText(const std::string& text);
    void setAnyText(const std::string& text);
    void setNumText(const std::string& text);
    /// Shows the quality as a number; 0 leaves the label as it is.
    void setQualityText(int quality);

protected:
    AnyItemSelectPanel() = default;
};

}  // namespace myui
