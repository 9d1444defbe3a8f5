#pragma once

#include <map>
#include <stdexcept>

#include "Mapping/RegistryBase.h"
#include "Mapping/bean_key.h"
#include "Mapping/real_bean.h"

namespace marrowdin {

/// \brief The identity map of one record class: while a handle to a row exists, every query of
/// that row shares the same record.
template <class T>
class Registry : public RegistryBase {
public:
    /// Never destroyed, so handles kept in process-wide caches can still release at exit.
    static Registry& instance() {
        static Registry* registry = new Registry();
        return *registry;
    }

    real_bean<T>* find(const bean_key& key) const {
        auto it = beans_.find(key);
        return it == beans_.end() ? nullptr : it->second;
    }

    /// The registered record for `key`, or a new one without object.
    real_bean<T>* obtain(const bean_key& key) {
        if (real_bean<T>* bean = find(key)) return bean;
        auto* bean = new real_bean<T>();
        bean->key = key;
        beans_.emplace(key, bean);
        return bean;
    }

    void insert(real_bean<T>* bean) {
        if (!beans_.emplace(bean->key, bean).second) throw std::logic_error("bean already exists");
    }

    /// Takes the record out of the map (it stays alive for its handles).
    void forget(real_bean<T>* bean) {
        auto it = beans_.find(bean->key);
        if (it != beans_.end() && it->second == bean) beans_.erase(it);
    }

    /// Frees a record whose last handle went away; nothing is written.
    void release(real_bean<T>* bean) {
        if (bean->references != 0) throw std::logic_error("resource is busy");
        forget(bean);
        delete bean;
    }

    void reload(Database& db) override;

    std::size_t liveCount(const Database& db) const override {
        std::size_t count = 0;
        for (const auto& entry : beans_) {
            if (entry.first.db == &db) ++count;
        }
        return count;
    }

private:
    Registry() { enrol(this); }

    std::map<bean_key, real_bean<T>*> beans_;
};

}  // namespace marrowdin
