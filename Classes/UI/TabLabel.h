#pragma once

#include "platform/scene/ControlButton.h"

namespace myui {

/// \brief The button of one tab page; its "index" custom property is the tab it shows.
class TabLabel : public platform::ControlButton {
public:
    static TabLabel* create();
    virtual int getIndex() const { return index_; }
    virtual void setIndex(int index) { index_ = index; }

protected:
    TabLabel() = default;

private:
    int index_ = 0;
};

}  // namespace myui
