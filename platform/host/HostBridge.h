#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/host/HostClass.h"
#include "platform/host/HostValue.h"

namespace platform {

/// A found method: what `getStaticMethodInfo` / `getMethodInfo` fill in.
struct HostMethodInfo {
    const HostClass* classInfo = nullptr;
    const HostClass::Method* method = nullptr;
};

/// \brief The bridge to the host application: calls by class path, method name and signature.
///
/// It has the shape of the phone's bridge so the game's bridge code reads the same on both: look a
/// method up (false when the host has no such class or method), call it with values that match the
/// signature, keep host objects alive through global references, convert texts. A call whose
/// arguments do not match its signature is refused and logged, never passed on half-typed.
class HostBridge {
public:
    static HostBridge& shared();

    /// Makes a class known to the bridge, replacing one with the same path.
    void registerClass(std::shared_ptr<HostClass> hostClass);
    void unregisterClass(const std::string& classPath);
    /// Forgets every class and drops every global reference still held.
    void reset();

    bool getStaticMethodInfo(HostMethodInfo& info, const std::string& classPath, const std::string& methodName,
                             const std::string& signature) const;
    /// Instance methods and constructors ("<init>").
    bool getMethodInfo(HostMethodInfo& info, const std::string& classPath, const std::string& methodName,
                       const std::string& signature) const;

    /// Void for a void method, a refused call or an empty `info`.
    HostValue callStaticMethod(const HostMethodInfo& info, const std::vector<HostValue>& args = {});
    /// Runs a constructor; null when it fails. The result is a local reference.
    RefPtr<HostObject> newObject(const HostMethodInfo& constructor, const std::vector<HostValue>& args = {});
    /// Refused when `object` is null or not of the method's class.
    HostValue callMethod(HostObject* object, const HostMethodInfo& info, const std::vector<HostValue>& args = {});

    /// A reference that keeps `object` alive until `deleteGlobalRef`; null stays null.
    HostObject* newGlobalRef(HostObject* object);
    /// Drops one global reference; a reference the bridge did not hand out is ignored and logged.
    void deleteGlobalRef(HostObject* object);
    std::size_t globalRefCount() const;

    static HostString newString(std::string_view utf8) { return HostText::toHost(utf8); }
    /// Empty for a null text, as the game treats a missing host text.
    static std::string getString(const HostString* text) { return text ? HostText::fromHost(*text) : std::string(); }

private:
    const HostClass* findClass(const std::string& classPath) const;
    bool checkArguments(const HostMethodInfo& info, const std::vector<HostValue>& args) const;

    std::map<std::string, std::shared_ptr<HostClass>> classes_;
    std::multimap<HostObject*, RefPtr<HostObject>> globals_;
};

}  // namespace platform
