#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace marrowdin {

/// A value bound to a statement parameter: an integer, a real or a text.
using SqlValue = std::variant<std::int64_t, double, std::string>;
using SqlValues = std::vector<SqlValue>;

}  // namespace marrowdin
