#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content {

/// Whether every area's board can be walked to its end: it starts with "start" and ends with a
/// "goal" that never draws empty, has an enemy step, names only enemy groups that have a party to
/// pick, and its finds name existing items of the known types. Areas need a board as soon as the
/// data has boards at all (a data set for another feature may have none). "file:line: reason".
std::vector<std::string> checkBoards(const std::vector<std::filesystem::path>& folders);

}  // namespace content
