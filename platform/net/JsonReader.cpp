/*
 * Turns text into a JSON tree in two steps: a linear scan refuses deep nesting, and only then does
 * the library parse. A refusal comes back as an error string with ok left false.
 */
#include "platform/net/JsonReader.h"

#include <exception>

namespace platform {

namespace {

// Counts bracket nesting outside strings; the tree's destruction and later walks recurse, so an
// outside text must not be able to make them deep.
bool nestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256, the 257th bracket open at once ends the scan.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            // Bracket kinds are not matched and the count may drop below zero; the parser rejects
            // such text.
            --depth;
        }
    }
    return true;
}

}  // namespace

JsonReader::Result JsonReader::parse(std::string_view text) {
    Result result;
    if (!nestingWithin(text, kMaxDepth)) {
        result.error = "nested too deeply";
        return result;
    }
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    } catch (const std::exception&) {
        // An exception, such as running out of memory, ends in the same refusal as bad syntax.
        value = nlohmann::json(nlohmann::json::value_t::discarded);
    }
    if (value.is_discarded()) {
        result.error = text.empty() ? "empty text" : "not valid JSON";
        return result;
    }
    result.ok = true;
    result.value = std::move(value);
    return result;
}

}  // namespace platform
