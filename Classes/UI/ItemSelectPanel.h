#pragma once

#include <cstdint>
#include <string>

#include "UI/ControlButtonCustom.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"

namespace myui {

/// \brief One cell of an item selection window: a piece (or item kind, or filler) that the player
/// toggles by tapping.
///
/// A release inside the button toggles the selection and posts "ItemSelectPanel::onTap"; holding
/// the button for one second posts "ItemSelectPanel::onTap::Long" instead and leaves the selection
/// alone. The panel is the event's object.
class ItemSelectPanel : public platform::Layer,
                        public platform::layout::MenuItemHandlerResolver,
                        public platform::layout::ControlHandlerResolver,
                        public platform::layout::MemberAssigner {
public:
    static constexpr double kLongPressSeconds = 1.0;
    static constexpr const char* kTapEvent = "ItemSelectPanel::onTap";
    static constexpr const char* kLongPressEvent = "ItemSelectPanel::onTap::Long";
    static constexpr const char* kDefaultPath = "kivo/alchemy/parts/ItemSelectPanel";

    /// A panel on `path` showing piece `pieceId` (> 0), else item `itemId` when `showUnowned` and the
    /// item exists, else an empty, disabled filler.
    static ItemSelectPanel* create(const char* path, std::int64_t pieceId, int itemId, bool showUnowned);
    static ItemSelectPanel* create(std::int64_t pieceId, int itemId, bool showUnowned = false);
    ~ItemSelectPanel() override;
    const char* getKindName() const override { return "ItemSelectPanel"; }

    virtual int getNum() const { return num_; }
    virtual void setNum(int num) { num_ = num; }
    virtual ControlButtonCustom* getButton() const { return button_.get(); }
    virtual void setButton(ControlButtonCustom* button) { button_ = button; }
    virtual platform::Sprite* getSelectIcon() const { return selectIcon_.get(); }
    virtual void setSelectIcon(platform::Sprite* sprite) { selectIcon_ = sprite; }
    virtual platform::Sprite* getIcon() const { return icon_.get(); }
    virtual void setIcon(platform::Sprite* sprite) { icon_ = sprite; }
    virtual platform::Label* getQuality() const { return quality_.get(); }
    virtual void setQuality(platform::Label* label) { quality_ = label; }
    virtual platform::Label* getName() const { return name_.get(); }
    virtual void setName(platform::Label* label) { name_ = label; }
    virtual platform::Label* getAnyText() const { return anyText_.get(); }
    virtual void setAnyText(platform::Label* label) { anyText_ = label; }
    virtual platform::Label* getNumText() const { return numText_.get(); }
    virtual void setNumText(platform::Label* label) { numText_ = label; }
    virtual int getItemId() const { return itemId_; }
    virtual void setItemId(int itemId) { itemId_ = itemId; }
    virtual bool getSelected() const { return selected_; }
    virtual long getSelectedTime() const { return selectedTime_; }
    virtual void setSelectedTime(long time) { selectedTime_ = time; }

    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;

    /// The piece's row id: 0 for a filler or blank, negative for a dummy piece.
    std::int64_t getPieceId() const { return pieceId_; }
    /// A stored piece the player owns (fillers, blanks and dummy pieces are not).
    bool isRealPiece() const { return pieceId_ > 0; }

    void setSelected(bool selected);
    /// Shows "x<num>" in the count label.
    void updateNum(int num);
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Takes the panel out of play while its piece is chosen in a sibling window, without losing
    /// the enabled state it has of its own.
    void setBlocked(bool blocked);
    bool isBlocked() const { return blocked_; }
    void setItemName(int itemId);
    void setItemSprite(int itemId);
    bool isPressing() const { return pressing_; }

    void onTap(platform::Ref* sender, std::uint32_t controlEvent);
    void update(float dt) override;
    void onExit() override;

protected:
    ItemSelectPanel() = default;

    /// Loads the layout at `path`, hides the selection mark and the count and starts the update.
    bool loadLayout(const char* path);
    void fill(std::int64_t pieceId, int itemId, bool showUnowned);
    void applyEnabled();

    std::int64_t pieceId_ = 0;
    int itemId_ = 0;
    int num_ = 0;
    bool selected_ = false;
    long selectedTime_ = 0;
    bool pressing_ = false;
    // Summed in double so that sixty frames of 1/60 s reach one second exactly.
    double heldTime_ = 0;
    bool longFired_ = false;
    bool enabled_ = true;
    bool blocked_ = false;

    platform::RefPtr<ControlButtonCustom> button_;
    platform::RefPtr<platform::Sprite> selectIcon_;
    platform::RefPtr<platform::Sprite> icon_;
    platform::RefPtr<platform::Label> quality_;
    platform::RefPtr<platform::Label> name_;
    platform::RefPtr<platform::Label> anyText_;
    platform::RefPtr<platform::Label> numText_;
};

}  // namespace myui
