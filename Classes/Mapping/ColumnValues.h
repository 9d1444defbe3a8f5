/*
 * Copies a record's columns to and from a list of SqlValues by passing itself to the record's
 * hibernate(), which applies operator& to each column. The same visit() serves both directions:
 * without a source list it collects values, with one it writes them into the members. Values are
 * matched by position alone, so a list must follow the hibernate() order of the record it is
 * assigned to.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "Mapping/SqlValue.h"
#include "Mapping/sql_nvp.h"

namespace marrowdin {

/// \brief Reads a record's column values in `hibernate` order, or writes them back, so records
/// can be compared and merged column by column.
class ColumnValues {
public:
    template <class T>
    static SqlValues of(T& record) {
        ColumnValues reader;
        record.hibernate(reader);
        return std::move(reader.values_);
    }
    template <class T>
    static void assign(T& record, const SqlValues& values) {
        ColumnValues writer(&values);
        record.hibernate(writer);
    }

    ColumnValues& operator&(const sql_nvp<int>& nvp) { return visit(nvp.value); }
    ColumnValues& operator&(const sql_nvp<std::int64_t>& nvp) { return visit(nvp.value); }
    ColumnValues& operator&(const sql_nvp<double>& nvp) { return visit(nvp.value); }
    ColumnValues& operator&(const sql_nvp<float>& nvp) { return visit(nvp.value); }
    ColumnValues& operator&(const sql_nvp<std::string>& nvp) { return visit(nvp.value); }

private:
    ColumnValues() = default;
    explicit ColumnValues(const SqlValues* source) : source_(source) {}

    template <class M>
    ColumnValues& visit(M& member) {
        using Stored = std::conditional_t<std::is_same_v<M, std::string>, std::string,
                                          std::conditional_t<std::is_floating_point_v<M>, double,
                                                             std::int64_t>>;
        // Integers widen to 64 bits and floats to double, so an int 7 is collected as a 64-bit 7
        // and cast back on assignment.
        if (source_ == nullptr) {
            values_.emplace_back(Stored(member));
        } else if (next_ < source_->size()) {
            // A value of another type leaves the member as it was, yet the position still advances
            // to keep later columns aligned; members beyond a short list also stay unchanged.
            if (const auto* value = std::get_if<Stored>(&(*source_)[next_])) member = static_cast<M>(*value);
            ++next_;
        }
        return *this;
    }

    SqlValues values_;
    const SqlValues* source_ = nullptr;
    std::size_t next_ = 0;
};

}  // namespace marrowdin
