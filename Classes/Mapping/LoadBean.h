#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Mapping/SQLiteSelect.h"
#include "Mapping/database_error.h"
#include "Mapping/sql_nvp.h"

namespace marrowdin {

/// \brief Fills record members from the current row of a query, each from the column of its name.
class LoadBean {
public:
    /// Result column names by index, read once per query. Members are asked for in the order of
    /// the table's columns, so each search starts after the column found last.
    class Columns {
    public:
        Columns() = default;
        explicit Columns(const SQLiteSelect& select) {
            const int count = select.column_count();
            names_.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                const char* name = select.column_name(i);
                names_.emplace_back(name ? name : "");
            }
        }
        std::size_t size() const { return names_.size(); }
        int indexOf(const char* name) const {
            const std::size_t n = names_.size();
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t i = (next_ + k) % n;
                if (std::strcmp(names_[i].c_str(), name) == 0) {
                    next_ = i + 1;
                    return static_cast<int>(i);
                }
            }
            return -1;
        }

    private:
        std::vector<std::string> names_;
        mutable std::size_t next_ = 0;
    };

    static Columns columnsOf(const SQLiteSelect& select) { return Columns(select); }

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
        const int index = columns_.indexOf(name);
        if (index < 0) throw database_error(std::string(name) + ": column not found in SELECT query results");
        return index;
    }

    const SQLiteSelect& select_;
    const Columns& columns_;
};

}  // namespace marrowdin
