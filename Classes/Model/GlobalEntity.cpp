/*
 * Keeps one process-wide map from text keys to reference-counted objects. The typed setters wrap a
 * plain value in a platform object and pass it to setObject; the typed getters go through
 * getObject and check the type before unwrapping. Replaced or removed objects are released only
 * after the map has been updated.
 */
#include "Model/GlobalEntity.h"

#include "platform/base/Values.h"

namespace model {

GlobalEntity* GlobalEntity::sharedObject() {
    // Created on first use and not deleted here, so the stored values last until they are removed.
    static GlobalEntity* instance = new GlobalEntity();
    return instance;
}

void GlobalEntity::setObject(platform::Ref* object, const std::string& key) {
    if (!object) {
        removeObject(key);
        return;
    }
    // Keep the old value alive until the map no longer refers to it.
    platform::RefPtr<platform::Ref> old = sharedObject()->values_[key];
    sharedObject()->values_[key] = object;
}

platform::Ref* GlobalEntity::getObject(const std::string& key) {
    auto& values = sharedObject()->values_;
    auto it = values.find(key);
    // The pointer is borrowed: replacing or removing the key may free the object, so a caller that
    // keeps it must retain it.
    return it == values.end() ? nullptr : it->second.get();
}

int GlobalEntity::getIntegerObject(const std::string& key) {
    auto* value = platform::dyncast<platform::Integer>(getObject(key));
    return value ? value->getValue() : 0;
}

bool GlobalEntity::getBooleanObject(const std::string& key) {
    auto* value = platform::dyncast<platform::Bool>(getObject(key));
    return value ? value->getValue() : false;
}

const char* GlobalEntity::getStringObject(const std::string& key) {
    auto* value = platform::dyncast<platform::String>(getObject(key));
    return value ? value->getCString() : nullptr;
}

void GlobalEntity::removeObject(const std::string& key) {
    auto& values = sharedObject()->values_;
    auto it = values.find(key);
    if (it == values.end()) return;
    // Moved out first, so a destructor that calls back into this class finds the entry already
    // erased.
    platform::RefPtr<platform::Ref> old = std::move(it->second);
    values.erase(it);
}

void GlobalEntity::removeAllObjects() {
    auto old = std::move(sharedObject()->values_);
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    sharedObject()->values_.clear();
}

void GlobalEntity::setIntegerObject(int value, const std::string& key) {
    auto holder = platform::makeRef<platform::Integer>(value);
    setObject(holder.get(), key);
}

void GlobalEntity::setBooleanObject(bool value, const std::string& key) {
    auto holder = platform::makeRef<platform::Bool>(value);
    setObject(holder.get(), key);
}

void GlobalEntity::setStringObject(const std::string& value, const std::string& key) {
    auto holder = platform::makeRef<platform::String>(value);
    setObject(holder.get(), key);
}

}  // namespace model
