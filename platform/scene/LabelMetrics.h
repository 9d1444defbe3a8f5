#pragma once

#include "platform/base/Geometry.h"

namespace platform {

class Label;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

/// \brief Measures label text; a renderer installs one that reads the real font metrics.
class LabelMetrics {
public:
    virtual ~LabelMetrics() = default;
    /// The size of the label's text in points, within its dimensions when those are set.
    virtual Size measure(const Label& label) = 0;
};

}  // namespace platform
