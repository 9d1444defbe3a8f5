#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

/// \brief Reads JSON text (UTF-8) into a value tree without ever throwing.
///
/// Replies come from outside, so a malformed, truncated or absurdly nested text gives an error
/// result the caller can test, never an exception or a deep recursion.
class JsonReader {
public:
    struct Result {
        bool ok = false;
        nlohmann::json value;  // null unless ok
        std::string error;     // why the text was refused; empty when ok
    };

    /// Deeper nesting than this is refused before parsing.
    static constexpr int kMaxDepth = 256;

    static Result parse(std::string_view text);
};

}  // namespace platform
