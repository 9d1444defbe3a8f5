/*
 * Builds a row around an optional label and recolours that label as the picker's calls arrive. A
 * title row starts in the downplay colour, while a row made from a ready label keeps its own
 * colour until the first such call. Without a label the row still has a size, and the colour calls
 * do nothing.
 */
#include "UI/ControlPickerRow.h"

namespace myui {

ControlPickerRow* ControlPickerRow::create(const std::string& title) {
    platform::Label* label = platform::Label::createWithTTF(title, "Arial", 18);
    label->setColor(kDownplayColor);
    return create(label);
}

ControlPickerRow* ControlPickerRow::create(platform::Label* label) {
    auto* row = new ControlPickerRow();
    row->autorelease();
    row->label_ = label;
    if (label) row->addChild(label);
    row->fitRowInSize(platform::Size(35, 35));
    return row;
}

ControlPickerRow::~ControlPickerRow() = default;

void ControlPickerRow::fitRowInSize(const platform::Size& size) {
    setContentSize(size);
    if (!label_) return;
    label_->setAnchorPoint(platform::Point(0.5f, 0.5f));
    label_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void ControlPickerRow::rowDidHighlighted() {
    if (label_) label_->setColor(kHighlightColor);
}

void ControlPickerRow::rowDidDownplayed() {
    if (label_) label_->setColor(kDownplayColor);
}

void ControlPickerRow::rowWillBeSelected() {
    if (label_) label_->setColor(kHighlightColor);
}

void ControlPickerRow::rowDidSelected() {}

}  // namespace myui
