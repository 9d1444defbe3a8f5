/*
 * Fans reloads and live counts out to the enrolled per-class maps, in enrolment order.
 */
#include "Mapping/RegistryBase.h"

namespace marrowdin {

std::vector<RegistryBase*>& RegistryBase::registries() {
    // Built on first call, so enrolling works even during static initialisation; never deleted, so
    // it outlives static destructors.
    static auto* list = new std::vector<RegistryBase*>();
    return *list;
}

void RegistryBase::enrol(RegistryBase* registry) { registries().push_back(registry); }

void RegistryBase::reloadAll(Database& db) {
    for (RegistryBase* registry : registries()) registry->reload(db);
}

std::size_t RegistryBase::liveCountAll(const Database& db) {
    std::size_t total = 0;
    for (const RegistryBase* registry : registries()) total += registry->liveCount(db);
    return total;
}

}  // namespace marrowdin
