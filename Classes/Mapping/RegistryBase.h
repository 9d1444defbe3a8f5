#pragma once

#include <vector>

namespace marrowdin {

class Database;

/// \brief What every per-class identity map offers the connection as a whole.
class RegistryBase {
public:
    virtual ~RegistryBase() = default;

    /// Makes the live records of `db` read their stored values again, dropping unsaved changes;
    /// records whose row is gone become deleted and leave the map.
    virtual void reload(Database& db) = 0;
    /// Number of live records of `db` (tests check that handles free their records).
    virtual std::size_t liveCount(const Database& db) const = 0;

    static void reloadAll(Database& db);
    static std::size_t liveCountAll(const Database& db);

protected:
    /// Registries live for the whole process; each enrols itself here once.
    static void enrol(RegistryBase* registry);

private:
    static std::vector<RegistryBase*>& registries();
};

}  // namespace marrowdin
