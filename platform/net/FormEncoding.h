#pragma once

#include <string>
#include <string_view>

namespace platform {

/// \brief Percent-encoding of form and query values (application/x-www-form-urlencoded, UTF-8 bytes).
///
/// Letters, digits and "-._~" stay as they are; every other byte becomes "%XX", so a value can
/// never add a field or end one early.
class FormEncoding {
public:
    static std::string encode(std::string_view value);
    /// "%XX" and "+" back to bytes; a malformed escape is kept as it is.
    static std::string decode(std::string_view value);
};

}  // namespace platform
