#pragma once

#include <cstdarg>
#include <string>

namespace platform {

/// printf-style formatting into a string of whatever length the text needs (never cut).
/// `ok`, when given, is set to false if the format could not be applied (the result is then empty).
std::string vformat(const char* format, va_list args, bool* ok = nullptr);

}  // namespace platform
