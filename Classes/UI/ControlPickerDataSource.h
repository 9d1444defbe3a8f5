#pragma once

namespace myui {

class ControlPicker;
class ControlPickerRow;

/// \brief Supplies a picker's rows.
class ControlPickerDataSource {
public:
    virtual ~ControlPickerDataSource() = default;
    virtual int numberOfRowsInControlPicker(ControlPicker* picker) = 0;
    /// The row node for `row`; the picker keeps a reference while it shows it.
    virtual ControlPickerRow* controlPickerNodeForRow(ControlPicker* picker, int row) = 0;
};

}  // namespace myui
