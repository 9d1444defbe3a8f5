#pragma once

#include <string>

namespace platform::layout {

/// \brief Why a layout document could not be read: the document, the place in it and the cause.
///
/// `place` is a JSON pointer ("/root/children/2/kind") for content faults, "line L, column C" for
/// malformed text, and empty when the file itself is missing.
struct LayoutError {
    std::string document;
    std::string place;
    std::string message;

    std::string toString() const {
        std::string text = document;
        if (!place.empty()) text += ": " + place;
        return text + ": " + message;
    }
};

}  // namespace platform::layout
