/*
 * Joins place and message into "file:line: message" while keeping both parts readable separately.
 */
#include "SourceError.h"

namespace content {

SourceError::SourceError(const std::string& file, std::size_t line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), file_(file), line_(line) {}

}  // namespace content
