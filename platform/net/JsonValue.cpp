/*
 * Wraps a parsed value, moved in, as an autoreleased platform object.
 */
#include "platform/net/JsonValue.h"

#include <utility>

namespace platform {

JsonValue* JsonValue::create(nlohmann::json value) {
    auto* object = new JsonValue(std::move(value));
    object->autorelease();
    return object;
}

}  // namespace platform
