#pragma once

#include "platform/scene/Label.h"

namespace platform {

class FontLibrary;

/// \brief Label sizes from the real font metrics, so layout matches what the renderer draws.
class TtfLabelMetrics : public LabelMetrics {
public:
    explicit TtfLabelMetrics(FontLibrary& fonts) : fonts_(fonts) {}
    /// Short wrapped texts are measured by the font engine's own layout; long ones (whose engine
    /// layout costs the square of their length) line by line by the same rules, in linear time.
    Size measure(const Label& label) override;
    /// The font engine's own layout whatever the length: exact and slow (for checks).
    Size measureByEngine(const Label& label);

private:
    FontLibrary& fonts_;
};

}  // namespace platform
