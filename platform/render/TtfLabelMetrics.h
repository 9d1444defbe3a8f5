#pragma once

#include "platform/scene/Label.h"

namespace platform {

class FontLibrary;

/// \brief Label sizes from the real font metrics, so layout matches what the renderer draws.
class TtfLabelMetrics : public LabelMetrics {
public:
    explicit TtfLabelMetrics(FontLibrary& fonts) : fonts_(fonts) {}
    Size measure(const Label& label) override;

private:
    FontLibrary& fonts_;
};

}  // namespace platform
