#pragma once

#include <cstdint>
#include <vector>

#include "UI/ControlPickerDataSource.h"
#include "UI/ControlPickerDelegate.h"
#include "UI/ControlPickerRow.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Control.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Sprite.h"

namespace myui {

/// \brief A drum picker: rows dragged along one axis, carried on briefly after release and
/// snapped to the row under the centre; an optional close button reports the closing on the bus.
///
/// The rows layer's position along the axis decides the row at the centre: row r sits there at
/// r × row height (vertical) or −r × row width (horizontal). Drawing is clipped to the picker.
class ControlPicker : public platform::Control, public ControlPickerDelegate {
public:
    static constexpr const char* kCloseEvent = "ControlPicker::onClosePicker";
    static constexpr float kSnapSpeed = 30;
    static constexpr float kDecay = 0.7f;
    static constexpr float kMoveStep = 1.0f / 30;
    static constexpr float kDampingLength = 30;
    static constexpr float kSelectDuration = 0.4f;

    /// `delegate` null: the picker is its own delegate (35 × 35 rows, no selection report).
    static ControlPicker* create(platform::Sprite* foreground, platform::Sprite* selection,
                                 ControlPickerDelegate* delegate, ControlPickerDataSource* dataSource);
    ~ControlPicker() override;
    const char* getKindName() const override { return "ControlPicker"; }

    /// Sized to the foreground and drawn below everything.
    void setBackground(platform::Node* background);
    /// Placed on the top edge of the foreground.
    void setHeader(platform::Node* header);
    /// Its touch-up-inside closes the picker; drawn above the rows.
    void setCloseButton(platform::ControlButton* button);
    /// Looping repeats rows past both ends so the window is always full; the rows are rebuilt.
    void setLooping(bool looping);
    bool isLooping() const { return looping_; }
    /// 0: vertical; anything else: horizontal.
    void setOrientation(int orientation) { orientation_ = orientation; }
    int getOrientation() const { return orientation_; }
    void setUseModal(bool useModal) { useModal_ = useModal; }
    bool isUseModal() const { return useModal_; }

    /// Asks the data source for the rows again and lays them out.
    void reloadComponent();
    int numberOfRows() const { return static_cast<int>(rows_.size()); }
    /// Rows repeated past the ends while looping (none otherwise).
    const std::vector<platform::RefPtr<ControlPickerRow>>& getLoopCopies() const { return loopCopies_; }
    platform::Size rowSize() const { return rowSize_; }
    /// Selects `row` (ignored without rows); animated: a short elastic move, then the report.
    void selectRow(int row, bool animated);
    int selectedRow() const { return selectedRow_; }
    int highlightedRow() const { return highlightedRow_; }
    ControlPickerRow* rowAt(int row) const;
    /// The row the drum shows at a position of the rows layer; −1 without rows.
    int rowAtPosition(float position) const;
    /// The rows layer's position along the axis.
    float getPosition1D() const;
    bool isMoving() const { return moving_; }
    bool isDecelerating() const { return decelerating_; }
    platform::Node* getRowsLayer() const { return rowsLayer_.get(); }

    void onClosePicker();

    bool onTouchBegan(platform::Touch* touch) override;
    void onTouchMoved(platform::Touch* touch) override;
    void onTouchEnded(platform::Touch* touch) override;
    void onTouchCancelled(platform::Touch* touch) override;
    void update(float dt) override;
    bool getClippingRect(platform::Rect& worldRect) const override;

protected:
    ControlPicker() = default;

private:
    bool vertical() const { return orientation_ == 0; }
    float rowLength() const { return vertical() ? rowSize_.height : rowSize_.width; }
    float lowerLimit() const;
    float upperLimit() const;
    void setPosition1D(float position);
    void updateHighlight();
    void didSelect(int row);

    platform::RefPtr<platform::Node> background_;
    platform::RefPtr<platform::Node> rowsLayer_;
    platform::RefPtr<platform::Sprite> foreground_;
    platform::RefPtr<platform::Sprite> selection_;
    platform::RefPtr<platform::ControlButton> closeButton_;
    platform::RefPtr<platform::Node> header_;
    ControlPickerDelegate* delegate_ = nullptr;
    ControlPickerDataSource* dataSource_ = nullptr;
    std::vector<platform::RefPtr<ControlPickerRow>> rows_;
    std::vector<platform::RefPtr<ControlPickerRow>> loopCopies_;
    platform::Size rowSize_{35, 35};
    int selectedRow_ = -1;
    int highlightedRow_ = -1;
    int orientation_ = 0;
    bool looping_ = false;
    bool useModal_ = false;
    platform::Point previousLocation_;
    platform::Point velocity_;
    bool moving_ = false;
    bool decelerating_ = false;
    std::int64_t lastMoveTime_ = 0;
};

}  // namespace myui
