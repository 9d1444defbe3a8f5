#pragma once

#include "platform/base/Geometry.h"

namespace myui {

class ControlPicker;

/// \brief Hears a picker's selection and chooses its row size.
class ControlPickerDelegate {
public:
    virtual ~ControlPickerDelegate() = default;
    virtual void controlPickerDidSelectRow(ControlPicker*, int) {}
    virtual platform::Size rowSizeForControlPicker(ControlPicker*) { return platform::Size(35, 35); }
};

}  // namespace myui
