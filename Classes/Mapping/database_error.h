#pragma once

#include <stdexcept>
#include <string>

namespace marrowdin {

/// \brief Raised for every failure of the database layer; the message is the fixed text or SQLite's own.
class database_error : public std::runtime_error {
public:
    explicit database_error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace marrowdin
