/*
 * Typed readers over the stored variant: a reader asked for another type than the one held gives
 * false, zero, an empty text or null, and does not convert between int and long.
 */
#include "platform/host/HostValue.h"

namespace platform {

bool HostValue::asBool() const {
    const bool* v = std::get_if<bool>(&value_);
    return v && *v;
}

std::int32_t HostValue::asInt() const {
    const std::int32_t* v = std::get_if<std::int32_t>(&value_);
    return v ? *v : 0;
}

std::int64_t HostValue::asLong() const {
    const std::int64_t* v = std::get_if<std::int64_t>(&value_);
    return v ? *v : 0;
}

const HostString& HostValue::asString() const {
    // Static, so the returned reference outlives the call.
    static const HostString empty;
    const HostString* v = std::get_if<HostString>(&value_);
    return v ? *v : empty;
}

HostObject* HostValue::asObject() const {
    const RefPtr<HostObject>* v = std::get_if<RefPtr<HostObject>>(&value_);
    return v ? v->get() : nullptr;
}

}  // namespace platform
