#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace contenttest {

/// \brief One variation of a small world of data files for the content check.
struct WorldCase {
    std::string name;
    std::map<std::string, std::string> changes;  // file -> text appended to the world's file
    std::vector<std::string> problems;           // parts of the expected messages; empty: it passes
};

/// Runs the content check once per case over `world` with the case's additions, each in a fresh
/// data folder under `dir`: a case without problems must pass, any other must fail naming each.
void expectContentCheck(const std::filesystem::path& dir, const std::map<std::string, std::string>& world,
                        const std::vector<WorldCase>& cases);

}  // namespace contenttest
