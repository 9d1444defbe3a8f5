#pragma once

#include "SourceError.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

/// \brief One tab-separated content file: a header line of column names and rows of fields.
///
/// Lines starting with "#" and blank lines are skipped, so writers can annotate files. Fields
/// use the escapes \n (line break), \t (tab) and \\ (backslash); any other backslash is an error,
/// because a typo there would silently reach the game's texts.
class TsvTable {
public:
    struct Row {
        std::size_t line = 0;
        std::vector<std::string> fields;
    };

    static TsvTable load(const std::filesystem::path& file);
    static TsvTable parse(const std::string& text, const std::string& fileName);

    const std::string& fileName() const { return fileName_; }
    const std::vector<std::string>& columns() const { return columns_; }
    const std::vector<Row>& rows() const { return rows_; }
    std::size_t headerLine() const { return headerLine_; }

    /// Index of a column, or -1 when the header does not have it.
    int columnIndex(const std::string& name) const;
    /// The field of a row by column name; throws SourceError naming the row's line when absent.
    const std::string& field(const Row& row, const std::string& column) const;

private:
    std::string fileName_;
    std::size_t headerLine_ = 0;
    std::vector<std::string> columns_;
    std::vector<Row> rows_;
};

/// Parses a whole decimal integer (optional sign); false on anything else or on overflow.
bool parseInteger(const std::string& text, long long& out);
/// Parses a decimal real number; false on anything else.
bool parseReal(const std::string& text, double& out);

}  // namespace content
