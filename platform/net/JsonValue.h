#pragma once

#include <nlohmann/json.hpp>

#include "platform/base/Ref.h"

namespace platform {

/// \brief A parsed JSON value as a platform object, for handing a value through events and arrays.
class JsonValue : public Ref {
public:
    static JsonValue* create(nlohmann::json value);
    const nlohmann::json& value() const { return value_; }

private:
    explicit JsonValue(nlohmann::json value) : value_(std::move(value)) {}
    nlohmann::json value_;
};

}  // namespace platform
