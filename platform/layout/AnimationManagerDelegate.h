#pragma once

#include <string>

namespace platform::layout {

/// \brief Told when a document's sequence reaches its end.
class AnimationManagerDelegate {
public:
    virtual ~AnimationManagerDelegate() = default;
    virtual void onSequenceCompleted(const std::string& name) = 0;
};

}  // namespace platform::layout
