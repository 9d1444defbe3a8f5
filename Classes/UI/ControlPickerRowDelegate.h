#pragma once

namespace myui {

/// \brief What a picker tells a row as the drum turns.
class ControlPickerRowDelegate {
public:
    virtual ~ControlPickerRowDelegate() = default;
    virtual void rowDidHighlighted() = 0;
    virtual void rowDidDownplayed() = 0;
    virtual void rowWillBeSelected() = 0;
    virtual void rowDidSelected() = 0;
};

}  // namespace myui
