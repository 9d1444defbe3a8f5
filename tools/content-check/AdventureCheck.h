#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace content {

/// Whether the game data lets a player set out: every place on the map leads somewhere, every
/// dungeon's areas run 1..n with costs a level pays, and, with a dungeon on the map, a new player owns a companion. Each
/// companion needs a character, and a source (the starting stock or a "companion" reward) once the
/// data has rewards at all. One line per problem, "file:line: reason".
std::vector<std::string> checkAdventure(const std::vector<std::filesystem::path>& folders,
                                        const std::set<long long>& startingCompanions);

}  // namespace content
