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
    /// `url` with `query` appended after "?", or after "&" when the address already has a query.
    static std::string appendQuery(const std::string& url, const std::string& query);
    /// "%XX" and "+" back to bytes; a malformed escape is kept as it is.
    static std::string decode(std::string_view value);
};

}  // namespace platform
