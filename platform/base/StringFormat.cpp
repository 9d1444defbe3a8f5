/*
 * Formats in two passes, first measuring the text and then writing it.
 */
#include "platform/base/StringFormat.h"

#include <cstdio>

namespace platform {

std::string vformat(const char* format, va_list args, bool* ok) {
    if (ok) *ok = format != nullptr;
    if (format == nullptr) return std::string();
    va_list measure;
    // The first vsnprintf uses up the list it is given, so measuring works on a copy.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        if (ok) *ok = false;
        return std::string();
    }
    // The extra byte takes the terminator: "abc" measures 3, needs 4, and is cut back to 3.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace platform
