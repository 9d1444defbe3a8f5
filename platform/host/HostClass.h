#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/host/HostSignature.h"
#include "platform/host/HostValue.h"

namespace platform {

/// \brief A class of the host, by class path, with its static methods, constructors and instance methods.
///
/// Methods are keyed by name and signature, so overloads ("sendEvent" with three or four texts)
/// are separate entries. A constructor is the instance method "<init>" with a void result.
class HostClass {
public:
    using StaticFunction = std::function<HostValue(const std::vector<HostValue>&)>;
    using InstanceFunction = std::function<HostValue(HostObject&, const std::vector<HostValue>&)>;
    using Constructor = std::function<RefPtr<HostObject>(const std::vector<HostValue>&)>;

    /// One method as the bridge finds it.
    struct Method {
        std::string name;
        HostSignature signature;
        bool isStatic = false;
        StaticFunction staticFunction;
        InstanceFunction instanceFunction;
        Constructor constructor;
    };

    explicit HostClass(std::string classPath) : classPath_(std::move(classPath)) {}
    const std::string& getClassPath() const { return classPath_; }

    /// Each returns false (and adds nothing) when the signature does not parse.
    bool addStaticMethod(const std::string& name, const std::string& signature, StaticFunction f);
    bool addMethod(const std::string& name, const std::string& signature, InstanceFunction f);
    bool addConstructor(const std::string& signature, Constructor f);

    const Method* find(const std::string& name, const std::string& signature, bool isStatic) const;

private:
    bool add(Method m);

    std::string classPath_;
    std::map<std::pair<std::string, std::string>, Method> methods_;
};

}  // namespace platform
