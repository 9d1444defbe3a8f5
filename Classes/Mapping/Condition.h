#pragma once

#include <cstdarg>
#include <string>

namespace marrowdin {

/// \brief printf formatting of query conditions into a text that grows as needed.
///
/// A fixed buffer would cut a long "id in (...)" list into a different statement, so nothing is
/// ever truncated here.
namespace Condition {

std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace Condition

}  // namespace marrowdin
