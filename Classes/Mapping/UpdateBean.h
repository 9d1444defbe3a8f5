#pragma once

#include <cstdint>
#include <string>

#include "Mapping/SqlValue.h"
#include "Mapping/sql_nvp.h"

namespace marrowdin {

class Database;

/// \brief Builds the UPDATE of every column of one record, in `hibernate` order, with each value
/// bound to parameter 100 + its position and the row's id to parameter 99. The text is the same for
/// every row of a table, so the connection prepares it once.
class UpdateBean {
public:
    explicit UpdateBean(std::string table) : table_(std::move(table)) {}

    UpdateBean& operator&(const sql_nvp<int>& nvp) { return add(nvp.name, std::int64_t{nvp.value}); }
    UpdateBean& operator&(const sql_nvp<std::int64_t>& nvp) { return add(nvp.name, nvp.value); }
    UpdateBean& operator&(const sql_nvp<double>& nvp) { return add(nvp.name, nvp.value); }
    UpdateBean& operator&(const sql_nvp<float>& nvp) {
        return add(nvp.name, static_cast<double>(nvp.value));
    }
    UpdateBean& operator&(const sql_nvp<std::string>& nvp) { return add(nvp.name, nvp.value); }

    /// Runs the statement for row `id`; raises "rowid mismatch" when no row with that id was written.
    void commitRow(Database& db, std::int64_t id);

    /// The statement text as commitRow runs it.
    std::string statement() const;

private:
    UpdateBean& add(const char* column, SqlValue value);

    std::string table_;
    std::string sql_;
    SqlValues values_;
};

}  // namespace marrowdin
