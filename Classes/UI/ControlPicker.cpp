/*
 * Scrolls a strip of rows behind a fixed window and settles on one of them. reloadComponent() asks
 * the delegate for the row size and the data source for the rows, then lays them out on
 * rowsLayer_; scrolling moves that layer, not the rows. A drag runs through onTouchBegan(),
 * onTouchMoved() and onTouchEnded(), after which update() carries the motion on and hands over to
 * selectRow(). Both selectRow() and the touch handlers stop the layer's actions first, so one
 * movement runs at a time.
 */
#include "UI/ControlPicker.h"

#include <algorithm>
#include <cmath>

#include "UI/WidgetEvents.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/EaseElasticOut.h"
#include "platform/actions/EaseInOut.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/Sequence.h"
#include "platform/base/Clock.h"
#include "platform/input/Touch.h"

namespace myui {

namespace {
// Drawing order from back to front; the background goes below them all at -1.
constexpr int kRowsZ = 0;
constexpr int kSelectionZ = 9;
constexpr int kForegroundZ = 10;
constexpr int kCloseButtonZ = 11;
constexpr int kHeaderZ = 12;
}  // namespace

ControlPicker* ControlPicker::create(platform::Sprite* foreground, platform::Sprite* selection,
                                     ControlPickerDelegate* delegate, ControlPickerDataSource* dataSource) {
    auto* picker = new ControlPicker();
    picker->autorelease();
    // The picker can act as its own delegate, so delegate_ is not null and is called without a
    // test.
    picker->delegate_ = delegate ? delegate : picker;
    picker->dataSource_ = dataSource;
    picker->foreground_ = foreground;
    const platform::Size size = foreground ? foreground->getContentSize() : platform::Size();
    picker->setContentSize(size);
    const platform::Point centre(size.width * 0.5f, size.height * 0.5f);
    picker->rowsLayer_ = platform::Node::create();
    picker->addChild(picker->rowsLayer_.get(), kRowsZ);
    if (foreground) {
        foreground->setAnchorPoint(platform::Point(0.5f, 0.5f));
        foreground->setPosition(centre);
        picker->addChild(foreground, kForegroundZ);
    }
    if (selection) {
        picker->selection_ = selection;
        selection->setAnchorPoint(platform::Point(0.5f, 0.5f));
        selection->setPosition(centre);
        picker->addChild(selection, kSelectionZ);
    }
    // Must come after the size, delegate and rows layer are set, because it reads all three.
    picker->reloadComponent();
    picker->scheduleUpdate();
    return picker;
}

ControlPicker::~ControlPicker() = default;

void ControlPicker::setBackground(platform::Node* background) {
    if (background_) removeChild(background_.get());
    background_ = background;
    if (!background) return;
    background->setContentSize(getContentSize());
    background->setAnchorPoint(platform::Point(0.5f, 0.5f));
    background->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    addChild(background, -1);
}

void ControlPicker::setHeader(platform::Node* header) {
    if (header_) removeChild(header_.get());
    header_ = header;
    if (!header) return;
    header->setAnchorPoint(platform::Point(0.5f, 0));
    header->setPosition(getContentSize().width * 0.5f, getContentSize().height);
    addChild(header, kHeaderZ);
}

void ControlPicker::setCloseButton(platform::ControlButton* button) {
    if (closeButton_) removeChild(closeButton_.get());
    closeButton_ = button;
    if (!button) return;
    button->addTargetWithActionForControlEvents(
        this, [this](platform::Ref*, platform::ControlEvent) { onClosePicker(); },
        platform::ControlEvent::TouchUpInside);
    addChild(button, kCloseButtonZ);
}

void ControlPicker::setLooping(bool looping) {
    if (looping == looping_) return;
    looping_ = looping;
    // The extra copies at the ends are made only during a reload.
    reloadComponent();
}

// The limits are the layer positions that centre the end rows. Vertical rows run downwards, so the
// layer moves up: five rows of 40 give 0 to 160. Horizontal rows run to the right, so it moves
// left: -160 to 0.
float ControlPicker::lowerLimit() const {
    const float span = static_cast<float>(std::max(numberOfRows() - 1, 0)) * rowLength();
    return vertical() ? 0 : -span;
}

float ControlPicker::upperLimit() const {
    const float span = static_cast<float>(std::max(numberOfRows() - 1, 0)) * rowLength();
    return vertical() ? span : 0;
}

void ControlPicker::reloadComponent() {
    rowsLayer_->stopAllActions();
    rowsLayer_->removeAllChildren();
    rows_.clear();
    rowSize_ = delegate_->rowSizeForControlPicker(this);
    const int count = dataSource_ ? std::max(dataSource_->numberOfRowsInControlPicker(this), 0) : 0;
    const platform::Point centre(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    for (int i = 0; i < count; ++i) {
        ControlPickerRow* row = dataSource_->controlPickerNodeForRow(this, i);
        // An empty row stands in for a missing one, so that indices in rows_ still match the data
        // source.
        if (!row) row = ControlPickerRow::create(std::string());
        row->fitRowInSize(rowSize_);
        row->setAnchorPoint(platform::Point(0.5f, 0.5f));
        const float shift = static_cast<float>(i) * rowLength();
        row->setPosition(vertical() ? platform::Point(centre.x, centre.y - shift)
                                    : platform::Point(centre.x + shift, centre.y));
        // The data source may hand over a node that still has a parent; without cleanup its
        // actions are kept.
        if (row->getParent()) row->removeFromParentAndCleanup(false);
        rowsLayer_->addChild(row);
        rows_.emplace_back(row);
    }
    loopCopies_.clear();
    if (looping_ && count > 0 && rowLength() > 0) {
        // Enough copies on each side to fill half the window when an end is at the centre.
        const float half = (vertical() ? getContentSize().height : getContentSize().width) * 0.5f;
        // In a window 200 high with rows of 40, half is 100, and 100 / 40 rounds up to 3 copies on
        // each side.
        const int copies = static_cast<int>(std::ceil(half / rowLength()));
        for (int k = 1; k <= copies; ++k) {
            for (int index : {-k, count - 1 + k}) {
                // Maps a place beyond the ends to its row. With 5 rows, place -1 shows row 4 and
                // place 5 shows row 0; adding count corrects the negative remainder.
                const int source = ((index % count) + count) % count;
                ControlPickerRow* copy = dataSource_->controlPickerNodeForRow(this, source);
                // A data source that returns the row already placed gets no copy, since one node
                // cannot stand in two places.
                if (!copy || copy == rows_[static_cast<std::size_t>(source)].get()) continue;
                copy->fitRowInSize(rowSize_);
                copy->setAnchorPoint(platform::Point(0.5f, 0.5f));
                const float shift = static_cast<float>(index) * rowLength();
                copy->setPosition(vertical() ? platform::Point(centre.x, centre.y - shift)
                                             : platform::Point(centre.x + shift, centre.y));
                if (copy->getParent()) copy->removeFromParentAndCleanup(false);
                rowsLayer_->addChild(copy);
                loopCopies_.emplace_back(copy);
            }
        }
    }
    if (selectedRow_ >= count) selectedRow_ = -1;
    if (highlightedRow_ >= count) highlightedRow_ = -1;
}

ControlPickerRow* ControlPicker::rowAt(int row) const {
    return row >= 0 && row < numberOfRows() ? rows_[static_cast<std::size_t>(row)].get() : nullptr;
}

// Gives -1 when there are no rows or they have no length. Otherwise it rounds to the nearest row:
// with rows of 40, a vertical position of 85 is 2.125 rows and gives row 2.
int ControlPicker::rowAtPosition(float position) const {
    const int count = numberOfRows();
    if (count == 0 || rowLength() <= 0) return -1;
    if (vertical()) {
        if (position < lowerLimit()) return 0;
        if (position >= upperLimit()) return count - 1;
    } else {
        if (position < lowerLimit()) return count - 1;
        if (position >= upperLimit()) return 0;
    }
    const int row = static_cast<int>(std::lround(std::fabs(position) / rowLength()));
    return row >= count ? 0 : row;
}

float ControlPicker::getPosition1D() const {
    return vertical() ? rowsLayer_->getPositionY() : rowsLayer_->getPositionX();
}

void ControlPicker::setPosition1D(float position) {
    if (vertical())
        rowsLayer_->setPositionY(position);
    else
        rowsLayer_->setPositionX(position);
}

// Rows are told only when the highlighted index changes, not on every move.
void ControlPicker::updateHighlight() {
    const int row = rowAtPosition(getPosition1D());
    if (row == highlightedRow_) return;
    if (ControlPickerRow* previous = rowAt(highlightedRow_)) previous->rowDidDownplayed();
    highlightedRow_ = row;
    if (ControlPickerRow* now = rowAt(row)) now->rowDidHighlighted();
}

// Clamps the index, so 7 among 5 rows selects row 4. The row hears rowWillBeSelected() before the
// layer moves and rowDidSelected() once it has arrived.
void ControlPicker::selectRow(int row, bool animated) {
    const int count = numberOfRows();
    // Without rows there is nothing to select, and row −1 must never be reported.
    if (count == 0) return;
    row = std::clamp(row, 0, count - 1);
    if (selectedRow_ != row)
        if (ControlPickerRow* previous = rowAt(selectedRow_)) previous->rowDidDownplayed();
    rowAt(row)->rowWillBeSelected();
    selectedRow_ = row;
    // The layer moves by the row's own offset in the opposite direction, which brings that row to
    // the centre.
    const float target =
        vertical() ? static_cast<float>(row) * rowSize_.height : -static_cast<float>(row) * rowSize_.width;
    const platform::Point to = vertical() ? platform::Point(rowsLayer_->getPositionX(), target)
                                          : platform::Point(target, rowsLayer_->getPositionY());
    // Also drops the pending didSelect() of an earlier animated selection, so that one is not
    // reported.
    rowsLayer_->stopAllActions();
    if (!animated) {
        rowsLayer_->setPosition(to);
        didSelect(row);
        return;
    }
    platform::FiniteTimeAction* move = platform::EaseInOut::create(
        platform::EaseElasticOut::create(platform::MoveTo::create(kSelectDuration, to), 0.02f), 1);
    rowsLayer_->runAction(
        platform::Sequence::create({move, platform::CallFunc::create([this, row] { didSelect(row); })}));
}

void ControlPicker::didSelect(int row) {
    delegate_->controlPickerDidSelectRow(this, row);
    // Looked up after the delegate call, because the delegate may have reloaded the rows and the
    // index may be gone.
    if (ControlPickerRow* selected = rowAt(row)) selected->rowDidSelected();
}

void ControlPicker::onClosePicker() {
    // Holds a reference for the duration of the event, as a listener may remove the picker.
    platform::RefPtr<ControlPicker> keep(this);
    postWidgetEvent(kCloseEvent, this);
}

bool ControlPicker::onTouchBegan(platform::Touch* touch) {
    if (!isVisible() || !hasVisibleParents() || !isEnabled()) return false;
    const platform::Point at = convertTouchToNodeSpace(touch);
    // Refused here so that the close button can receive the touch itself.
    if (closeButton_ && closeButton_->isVisible() && closeButton_->getBoundingBox().containsPoint(at))
        return false;
    const platform::Rect window =
        foreground_ ? foreground_->getBoundingBox() : platform::Rect(platform::Point(), getContentSize());
    if (!window.containsPoint(at)) return false;
    // Catches the strip in mid-movement; a selection still on its way is then not reported.
    rowsLayer_->stopAllActions();
    moving_ = true;
    decelerating_ = false;
    previousLocation_ = at;
    velocity_ = platform::Point();
    lastMoveTime_ = platform::Clock::milliseconds();
    return true;
}

void ControlPicker::onTouchMoved(platform::Touch* touch) {
    if (!moving_) return;
    const platform::Point at = convertTouchToNodeSpace(touch);
    float translation = vertical() ? at.y - previousLocation_.y : at.x - previousLocation_.x;
    previousLocation_ = at;
    float position = getPosition1D();
    const float lo = lowerLimit(), hi = upperLimit();
    if (!looping_ && (position < lo || position > hi)) {
        // Dragging beyond an end gets heavier with distance. Right at the limit the divisor is 1 +
        // 1, so half the movement counts; one kDampingLength further it is about 3.72, so roughly
        // 27 percent does.
        const float overshoot = std::min(std::fabs(position - lo), std::fabs(position - hi));
        translation /= std::exp(overshoot / kDampingLength) + 1;
    }
    position += translation;
    if (looping_ && numberOfRows() > 0) {
        const float half = rowLength() * 0.5f;
        const float period = static_cast<float>(numberOfRows()) * rowLength();
        // Jumps by one full round once the strip is more than half a row past an end. Five rows of
        // 40 have a period of 200 and an upper limit of 160, so position 185 becomes -15, where
        // the same rows show.
        if (position > hi + half) position -= period;
        if (position < lo - half) position += period;
    }
    setPosition1D(position);
    const std::int64_t now = platform::Clock::milliseconds();
    const std::int64_t elapsed = now - lastMoveTime_;
    // Two moves in one millisecond keep the previous speed rather than dividing by zero.
    if (elapsed > 0) {
        const float speed = translation / static_cast<float>(elapsed);
        velocity_ = vertical() ? platform::Point(0, speed) : platform::Point(speed, 0);
    }
    lastMoveTime_ = now;
    updateHighlight();
}

// Starts no movement itself; it only lets update() take over with the last velocity.
void ControlPicker::onTouchEnded(platform::Touch*) {
    if (!moving_) return;
    moving_ = false;
    decelerating_ = true;
}

void ControlPicker::onTouchCancelled(platform::Touch* touch) {
    onTouchEnded(touch);
}

void ControlPicker::update(float dt) {
    platform::Control::update(dt);
    if (!decelerating_) return;
    if (std::fabs(velocity_.y) <= kSnapSpeed) {
        decelerating_ = false;
        velocity_ = platform::Point();
        // Settling through selectRow() gives a drag the same callbacks as a direct selection.
        // Without rows the index is -1, and selectRow() returns at once.
        selectRow(rowAtPosition(getPosition1D()), true);
        return;
    }
    setPosition1D(getPosition1D() + (vertical() ? velocity_.y : velocity_.x) * kMoveStep);
    velocity_ = velocity_ * kDecay;
    updateHighlight();
}

// Reports the content box in world coordinates, so rows outside the window can be cut off.
bool ControlPicker::getClippingRect(platform::Rect& worldRect) const {
    worldRect = getNodeToWorldTransform().apply(platform::Rect(platform::Point(), getContentSize()));
    return true;
}

}  // namespace myui
