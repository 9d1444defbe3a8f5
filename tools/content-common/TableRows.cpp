/*
 * Gathers one table's rows from several folders into records that stand alone, each with its own
 * copy of the fields and its origin. Lookups on them don't throw for a column the file lacks.
 */
#include "TableRows.h"

#include "TsvTable.h"

#include <algorithm>

namespace content {

const std::string& TableRow::get(const std::string& column) const {
    // Static, so the reference returned for an absent column stays valid after the call.
    static const std::string empty;
    auto it = fields.find(column);
    return it == fields.end() ? empty : it->second;
}

long long TableRow::integer(const std::string& column) const {
    long long value = 0;
    return parseInteger(get(column), value) ? value : 0;
}

std::vector<TableRow> loadTableRows(const std::vector<std::filesystem::path>& folders,
                                    const std::string& table) {
    std::vector<TableRow> rows;
    for (const auto& folder : folders) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // The name is cut at its first dot: "item.extra.tsv" belongs to "item", but
            // "item_extra.tsv" does not.
            if (entry.path().extension() == ".tsv" && name.substr(0, name.find('.')) == table)
                files.push_back(entry.path());
        }
        // Directory iteration has no fixed order; sorting keeps the row order repeatable.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const TsvTable tsv = TsvTable::load(file);
            for (const auto& r : tsv.rows()) {
                TableRow row{file.string(), r.line, {}};
                for (std::size_t i = 0; i < tsv.columns().size(); ++i)
                    row.fields[tsv.columns()[i]] = r.fields[i];
                rows.push_back(std::move(row));
            }
        }
    }
    return rows;
}

}  // namespace content
