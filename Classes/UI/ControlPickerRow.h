#pragma once

#include <string>

#include "UI/ControlPickerRowDelegate.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Label.h"
#include "platform/scene/Node.h"

namespace myui {

/// \brief One row of a drum picker: a centred title that turns pink while under the centre or
/// about to be selected and grey otherwise.
class ControlPickerRow : public platform::Node, public ControlPickerRowDelegate {
public:
    static constexpr platform::Color3B kHighlightColor{201, 62, 119};
    static constexpr platform::Color3B kDownplayColor{86, 86, 86};

    /// A 35 × 35 row with the title in 18-point Arial.
    static ControlPickerRow* create(const std::string& title);
    static ControlPickerRow* create(platform::Label* label);
    ~ControlPickerRow() override;
    const char* getKindName() const override { return "ControlPickerRow"; }

    /// Resizes the row and centres its label.
    void fitRowInSize(const platform::Size& size);
    platform::Label* getTitleLabel() const { return label_.get(); }

    void rowDidHighlighted() override;
    void rowDidDownplayed() override;
    void rowWillBeSelected() override;
    void rowDidSelected() override;

protected:
    ControlPickerRow() = default;

private:
    platform::RefPtr<platform::Label> label_;
};

}  // namespace myui
