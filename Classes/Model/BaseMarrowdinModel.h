#pragma once

#include <cstdarg>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Mapping/Condition.h"
#include "Mapping/Database.h"
#include "Mapping/SqlValue.h"
#include "Mapping/bean_ptr.h"

namespace model {

/// \brief The query functions every record class inherits; `T::connection()` names its database.
///
/// The printf forms are for integers and master-data constants only. Text that comes from outside
/// the master data (a server reply, anything the player types) goes through the bound forms
/// (findWhere, findOneWhere, countWhere), never into a format. An empty condition is written as the
/// call without arguments (`findOne()`, `find()`, `count()`).
template <class P, class T>
class BaseMarrowdinModel {
public:
    using ptr = P;
    using list = std::vector<P>;

    static marrowdin::Database& getConnection() { return T::connection(); }

    static P findOne(const char* format, ...) __attribute__((format(printf, 1, 2))) {
        va_list args;
        va_start(args, format);
        std::string condition = vformat(format, args);
        va_end(args);
        return findOneWhere(condition);
    }
    static P findOne() { return findOneWhere(std::string()); }

    /// Master classes with `kIdCached` keep every handle found by id for the whole run. The id is
    /// bound, so every lookup of a table runs the one statement its connection keeps prepared.
    static P findOne(int id) {
        if constexpr (requires { T::kIdCached; }) {
            auto& cache = idCache();
            auto it = cache.find(id);
            if (it != cache.end()) return it->second;
            P found = findById(id);
            cache.emplace(id, found);
            return found;
        } else {
            return findById(id);
        }
    }

    static list find(const char* format, ...) __attribute__((format(printf, 1, 2))) {
        va_list args;
        va_start(args, format);
        std::string condition = vformat(format, args);
        va_end(args);
        return findWhere(condition);
    }
    static list find() { return findWhere(std::string()); }

    static list findByOrder(const char* order, const char* format, ...)
        __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        std::string condition = vformat(format, args);
        va_end(args);
        return findWhere(condition, {}, order);
    }

    static list all() { return findWhere("0 < id", {}, "id"); }

    static int count(const char* format, ...) __attribute__((format(printf, 1, 2))) {
        va_list args;
        va_start(args, format);
        std::string condition = vformat(format, args);
        va_end(args);
        return countWhere(condition);
    }
    static int count() { return countWhere(std::string()); }

    static P create(const T& object) { return getConnection().copyBean(object); }

    static P findOneByQuery(const std::string& sql, const marrowdin::SqlValues& parameters = {}) {
        list found = findByQuery(sql, parameters);
        return found.empty() ? P() : found.front();
    }
    /// Any SELECT that answers a column "id" (aggregates alias one, e.g. "(rowid) as id").
    static list findByQuery(const std::string& sql, const marrowdin::SqlValues& parameters = {}) {
        return getConnection().template findBeans<T>(sql, parameters);
    }

    /// Bound forms: `condition` holds "?" placeholders filled from `parameters` in order.
    static list findWhere(const std::string& condition, const marrowdin::SqlValues& parameters = {},
                          const std::string& order = std::string()) {
        return getConnection().template findBeans<T>(condition, order, parameters);
    }
    static P findOneWhere(const std::string& condition,
                          const marrowdin::SqlValues& parameters = {}) {
        list found = findWhere(condition, parameters);
        return found.empty() ? P() : found.front();
    }
    static int countWhere(const std::string& condition,
                          const marrowdin::SqlValues& parameters = {}) {
        std::string sql = std::string("SELECT count(*) FROM ") + table();
        if (!condition.empty()) sql += " WHERE " + condition;
        sql += ";";
        return getConnection().countRows(sql, parameters);
    }

    static const char* table() { return marrowdin::Database::getClassName<T>(); }

private:
    static P findById(int id) {
        static const std::string sql = std::string("SELECT * FROM ") + table() + " WHERE id=?;";
        const marrowdin::SqlValue parameter{std::int64_t{id}};
        list found = getConnection().template findBeans<T>(sql, std::span<const marrowdin::SqlValue>(&parameter, 1));
        return found.empty() ? P() : std::move(found.front());
    }

    static std::string vformat(const char* format, va_list args)
        __attribute__((format(printf, 1, 0))) {
        return marrowdin::Condition::vformat(format, args);
    }

    static std::map<int, P>& idCache() {
        static auto* cache = new std::map<int, P>();
        return *cache;
    }
};

}  // namespace model
