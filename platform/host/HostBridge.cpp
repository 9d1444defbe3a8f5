/*
 * Routes calls to host functions by text lookup. A lookup fills a HostMethodInfo from the
 * registered classes, and a call then checks the arguments, runs the stored function and, for
 * methods, checks the type of the result. Separately, a table of global references keeps objects
 * alive. A HostMethodInfo holds plain pointers into a class, so look it up again after that class
 * is unregistered, replaced or reset.
 */
#include "platform/host/HostBridge.h"

#include "platform/base/Log.h"

namespace platform {

HostBridge& HostBridge::shared() {
    static HostBridge bridge;
    return bridge;
}

void HostBridge::registerClass(std::shared_ptr<HostClass> hostClass) {
    if (!hostClass) return;
    const std::string path = hostClass->getClassPath();
    classes_[path] = std::move(hostClass);
}

void HostBridge::unregisterClass(const std::string& classPath) { classes_.erase(classPath); }

void HostBridge::reset() {
    // Host objects may call back into the bridge while they die; move them out first.
    auto globals = std::move(globals_);
    globals_.clear();
    // Objects whose last reference was here die while the classes are still registered, so their
    // destructors can still look them up.
    globals.clear();
    classes_.clear();
}

const HostClass* HostBridge::findClass(const std::string& classPath) const {
    auto it = classes_.find(classPath);
    return it == classes_.end() ? nullptr : it->second.get();
}

bool HostBridge::getStaticMethodInfo(HostMethodInfo& info, const std::string& classPath,
                                     const std::string& methodName, const std::string& signature) const {
    // Clears what an earlier lookup left, so after a failed one the pointers are null and
    // checkArguments refuses the call.
    info = {};
    const HostClass* c = findClass(classPath);
    const HostClass::Method* m = c ? c->find(methodName, signature, true) : nullptr;
    if (!m) return false;
    info = {c, m};
    return true;
}

bool HostBridge::getMethodInfo(HostMethodInfo& info, const std::string& classPath, const std::string& methodName,
                               const std::string& signature) const {
    info = {};
    const HostClass* c = findClass(classPath);
    const HostClass::Method* m = c ? c->find(methodName, signature, false) : nullptr;
    if (!m) return false;
    info = {c, m};
    return true;
}

bool HostBridge::checkArguments(const HostMethodInfo& info, const std::vector<HostValue>& args) const {
    if (!info.method || !info.classInfo) {
        PLATFORM_LOG_ERROR("host call without a method");
        return false;
    }
    if (!info.method->signature.accepts(args)) {
        PLATFORM_LOG_ERROR("host call %s.%s%s refused: arguments do not match the signature",
                           info.classInfo->getClassPath().c_str(), info.method->name.c_str(),
                           info.method->signature.descriptor().c_str());
        return false;
    }
    return true;
}

HostValue HostBridge::callStaticMethod(const HostMethodInfo& info, const std::vector<HostValue>& args) {
    // checkArguments must come first, as it rejects the null method that the second test would
    // dereference.
    if (!checkArguments(info, args) || !info.method->isStatic) return {};
    HostValue result = info.method->staticFunction(args);
    // A result whose type differs from the signature is replaced by void: a text returned under
    // "()V" is dropped.
    return result.type() == info.method->signature.resultType() ? result : HostValue();
}

RefPtr<HostObject> HostBridge::newObject(const HostMethodInfo& constructor, const std::vector<HostValue>& args) {
    if (!checkArguments(constructor, args) || !constructor.method->constructor) return nullptr;
    return constructor.method->constructor(args);
}

HostValue HostBridge::callMethod(HostObject* object, const HostMethodInfo& info, const std::vector<HostValue>& args) {
    if (!checkArguments(info, args) || info.method->isStatic || !info.method->instanceFunction) return {};
    if (!object || object->getClassPath() != info.classInfo->getClassPath()) {
        PLATFORM_LOG_ERROR("host call %s.%s refused: no object of that class", info.classInfo->getClassPath().c_str(),
                           info.method->name.c_str());
        return {};
    }
    // The method may drop the last global reference to its own object (a "destroy" call).
    RefPtr<HostObject> keep(object);
    HostValue result = info.method->instanceFunction(*object, args);
    return result.type() == info.method->signature.resultType() ? result : HostValue();
}

HostObject* HostBridge::newGlobalRef(HostObject* object) {
    // Each call adds an entry, even for the same object: two calls raise the count by 2 and need
    // two deletes.
    if (object) globals_.emplace(object, RefPtr<HostObject>(object));
    return object;
}

void HostBridge::deleteGlobalRef(HostObject* object) {
    if (!object) return;
    auto it = globals_.find(object);
    if (it == globals_.end()) {
        PLATFORM_LOG_ERROR("host: deleting a global reference that is not held");
        return;
    }
    // Moved out before the erase, so an object that loses its last reference dies on leaving the
    // function, when the table is consistent again and its destructor may use the bridge.
    RefPtr<HostObject> last = std::move(it->second);
    globals_.erase(it);
}

std::size_t HostBridge::globalRefCount() const { return globals_.size(); }

}  // namespace platform
