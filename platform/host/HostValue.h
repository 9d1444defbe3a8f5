#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/base/RefPtr.h"
#include "platform/host/HostObject.h"
#include "platform/host/HostText.h"

namespace platform {

/// \brief One argument or result of a host call: nothing, a boolean, a 32- or 64-bit integer, a text or an object.
class HostValue {
public:
    enum class Type { Void, Boolean, Int, Long, String, Object };

    HostValue() = default;
    static HostValue boolean(bool v) { return HostValue(Storage(v)); }
    static HostValue integer(std::int32_t v) { return HostValue(Storage(v)); }
    static HostValue longValue(std::int64_t v) { return HostValue(Storage(v)); }
    static HostValue string(HostString v) { return HostValue(Storage(std::move(v))); }
    /// A text given in UTF-8, converted to the host's form.
    static HostValue text(std::string_view utf8) { return string(HostText::toHost(utf8)); }
    /// Null is a valid object argument, as on the host.
    static HostValue object(HostObject* v) { return HostValue(Storage(RefPtr<HostObject>(v))); }

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isVoid() const { return type() == Type::Void; }

    /// Readers give the type's zero value when the value holds another type.
    bool asBool() const;
    std::int32_t asInt() const;
    std::int64_t asLong() const;
    const HostString& asString() const;
    std::string asText() const { return HostText::fromHost(asString()); }
    HostObject* asObject() const;

private:
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, HostString, RefPtr<HostObject>>;
    explicit HostValue(Storage s) : value_(std::move(s)) {}
    Storage value_;
};

}  // namespace platform
