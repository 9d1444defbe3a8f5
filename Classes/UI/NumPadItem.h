#pragma once

#include "platform/scene/ControlButton.h"

namespace myui {

/// \brief A number pad key; its "num" custom property is the digit it types.
class NumPadItem : public platform::ControlButton {
public:
    static NumPadItem* create();
    virtual int getNum() const { return num_; }
    virtual void setNum(int num) { num_ = num; }

protected:
    NumPadItem() = default;

private:
    int num_ = 0;
};

}  // namespace myui
