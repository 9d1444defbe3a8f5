#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content {

/// \brief One row of a master table source, by column name, with the file and line it came from.
struct TableRow {
    std::string file;
    std::size_t line = 0;
    std::map<std::string, std::string> fields;

    /// The field, or the empty text when the file leaves the column out.
    const std::string& get(const std::string& column) const;
    /// The field as an integer; 0 when it is empty or not a number.
    long long integer(const std::string& column) const;
};

/// Every row of `table` in the folders: "<table>.tsv" and "<table>.<part>.tsv", files in name order,
/// the folders in the order given.
std::vector<TableRow> loadTableRows(const std::vector<std::filesystem::path>& folders,
                                    const std::string& table);

}  // namespace content
