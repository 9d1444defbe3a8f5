/*
 * Keeps a host class's callable functions in one map: the three adders reject unusable input and
 * fill the slot of their kind, and find returns an entry only when its static flag matches.
 */
#include "platform/host/HostClass.h"

namespace platform {

bool HostClass::add(Method m) {
    auto key = std::make_pair(m.name, m.signature.descriptor());
    // Adding the same name and signature again replaces the entry, even a static method by an
    // instance one, since the key does not hold the kind.
    methods_.insert_or_assign(std::move(key), std::move(m));
    return true;
}

bool HostClass::addStaticMethod(const std::string& name, const std::string& signature, StaticFunction f) {
    auto sig = HostSignature::parse(signature);
    if (!sig || !f) return false;
    return add(Method{name, *sig, true, std::move(f), {}, {}});
}

bool HostClass::addMethod(const std::string& name, const std::string& signature, InstanceFunction f) {
    auto sig = HostSignature::parse(signature);
    // Constructors must go through addConstructor, since newObject needs the constructor slot
    // filled.
    if (!sig || !f || name == "<init>") return false;
    return add(Method{name, *sig, false, {}, std::move(f), {}});
}

bool HostClass::addConstructor(const std::string& signature, Constructor f) {
    auto sig = HostSignature::parse(signature);
    if (!sig || !f || sig->resultType() != HostValue::Type::Void) return false;
    return add(Method{"<init>", *sig, false, {}, {}, std::move(f)});
}

const HostClass::Method* HostClass::find(const std::string& name, const std::string& signature,
                                         bool isStatic) const {
    auto it = methods_.find(std::make_pair(name, signature));
    if (it == methods_.end() || it->second.isStatic != isStatic) return nullptr;
    // Map entries do not move, so the pointer survives later additions under other keys.
    return &it->second;
}

}  // namespace platform
