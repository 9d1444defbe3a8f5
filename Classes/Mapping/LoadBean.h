#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "Mapping/SQLiteSelect.h"
#include "Mapping/database_error.h"
#include "Mapping/sql_nvp.h"

namespace marrowdin {

/// \brief Fills record members from the current row of a query, each from the column of its name.
class LoadBean {
public:
    /// Result column names with their indexes, built once per query.
    using Columns = std::unordered_map<std::string, int>;

    static Columns columnsOf(const SQLiteSelect& select) {
        Columns columns;
        for (int i = 0; i < select.column_count(); ++i) columns.emplace(select.get_name(i), i);
        return columns;
    }

    LoadBean(const SQLiteSelect& select, const Columns& columns)
        : select_(select), columns_(columns) {}

    LoadBean& operator&(const sql_nvp<int>& nvp) {
        nvp.value = select_.get_int(column(nvp.name));
        return *this;
    }
    LoadBean& operator&(const sql_nvp<std::int64_t>& nvp) {
        nvp.value = select_.get_int64(column(nvp.name));
        return *this;
    }
    LoadBean& operator&(const sql_nvp<double>& nvp) {
        nvp.value = select_.get_double(column(nvp.name));
        return *this;
    }
    LoadBean& operator&(const sql_nvp<float>& nvp) {
        nvp.value = static_cast<float>(select_.get_double(column(nvp.name)));
        return *this;
    }
    LoadBean& operator&(const sql_nvp<std::string>& nvp) {
        nvp.value = select_.get_text(column(nvp.name));
        return *this;
    }

private:
    int column(const char* name) const {
        auto it = columns_.find(name);
        if (it == columns_.end())
            throw database_error(std::string(name) + ": column not found in SELECT query results");
        return it->second;
    }

    const SQLiteSelect& select_;
    const Columns& columns_;
};

}  // namespace marrowdin
