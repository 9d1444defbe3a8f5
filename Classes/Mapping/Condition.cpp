/*
 * Formats query conditions; the variadic form only gathers its arguments for vformat(), which does
 * the work.
 */
#include "Mapping/Condition.h"

#include "Mapping/database_error.h"
#include "platform/base/StringFormat.h"

namespace marrowdin::Condition {

std::string format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return text;
}

std::string vformat(const char* format, va_list args) {
    if (format == nullptr) return std::string();
    bool ok = true;
    std::string text = platform::vformat(format, args, &ok);
    // Throwing keeps a failed format from reaching a query as a wrong condition.
    if (!ok) throw database_error("cannot format query condition");
    return text;
}

}  // namespace marrowdin::Condition
