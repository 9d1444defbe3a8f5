#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace content {

/// \brief A content source error that names the file and line it came from.
class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& file, std::size_t line, const std::string& message);
    const std::string& file() const { return file_; }
    std::size_t line() const { return line_; }

private:
    std::string file_;
    std::size_t line_;
};

}  // namespace content
