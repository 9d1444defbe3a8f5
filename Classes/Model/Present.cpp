/*
 * Turns JSON from outside into Present objects and notes what is wrong with each instead of
 * throwing for a bad field. createList hands the elements that are objects to create, which calls
 * read; read takes the fields through readInt, and problems gather in defect_. A defective present
 * is still returned and logged, but getReward gives an empty reward when it is not grantable.
 */
#include "Model/Present.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>

#include "platform/base/Log.h"

namespace model {

namespace {

bool hasItem(int itemId) {
    try {
        return static_cast<bool>(_Item::findOne(itemId));
    } catch (const std::exception& e) {
        // A failed lookup counts as a missing item, so the present is marked defective and the
        // error does not stop the rest of the list.
        PLATFORM_LOG_ERROR("Present: the game data could not be read: %s", e.what());
        return false;
    }
}

}  // namespace

Present* Present::create(const nlohmann::json& object) {
    auto* present = new Present();
    // The object is autoreleased, so a caller that keeps it must retain it, as createList does
    // with its RefPtr elements.
    present->autorelease();
    present->read(object);
    if (!present->isGrantable())
        PLATFORM_LOG_ERROR("Present %d grants nothing: %s", present->id_, present->defect_.c_str());
    return present;
}

std::vector<platform::RefPtr<Present>> Present::createList(const nlohmann::json& array) {
    std::vector<platform::RefPtr<Present>> presents;
    if (!array.is_array()) {
        PLATFORM_LOG_ERROR("Present: the present list is a %s, not an array; no presents", array.type_name());
        return presents;
    }
    for (std::size_t i = 0; i < array.size(); ++i) {
        const nlohmann::json& element = array[i];
        if (!element.is_object()) {
            PLATFORM_LOG_ERROR("Present: element %zu of the present list is a %s, not an object; skipped", i,
                               element.type_name());
            continue;
        }
        presents.emplace_back(create(element));
    }
    return presents;
}

void Present::read(const nlohmann::json& object) {
    // createList filters out such values, but create can also be called directly.
    if (!object.is_object()) {
        addDefect(std::string("the present is a ") + object.type_name() + ", not an object");
        return;
    }
    id_ = readInt(object, "id", true);
    userId_ = readInt(object, "userId", true);
    itemId_ = readInt(object, "itemId", true);
    num_ = readInt(object, "num", true);
    createdAt_ = readInt(object, "createdAt", true);
    expireAt_ = readInt(object, "expireAt", true);
    // A present not yet received has no receipt time.
    receivedAt_ = readInt(object, "receivedAt", false);

    auto title = object.find("title");
    if (title == object.end()) {
        addDefect("\"title\" is missing");
    } else if (title->is_string()) {
        title_ = title->get_ref<const std::string&>();
    } else {
        addDefect(std::string("\"title\" is a ") + title->type_name() + ", not text");
    }

    if (!defect_.empty()) return;
    if (num_ < 1 || num_ > kMaxNum) {
        addDefect("\"num\" " + std::to_string(num_) + " is outside 1 ... " + std::to_string(kMaxNum));
    } else if (!hasItem(itemId_)) {
        addDefect("item " + std::to_string(itemId_) + " is not in the game data");
    }
}

int Present::readInt(const nlohmann::json& object, const char* key, bool required) {
    auto it = object.find(key);
    // An explicit null is treated like an absent key, a defect only for required fields.
    if (it == object.end() || it->is_null()) {
        if (required) addDefect(std::string("\"") + key + "\" is missing");
        return 0;
    }
    const std::string name = std::string("\"") + key + "\"";
    // Tested first because the library's is_number_integer is also true for unsigned numbers, and
    // one above the signed 64-bit range would turn negative.
    if (it->is_number_unsigned()) {
        const std::uint64_t value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(INT_MAX)) {
            addDefect(name + " is beyond 32 bits");
            return INT_MAX;
        }
        return static_cast<int>(value);
    }
    if (it->is_number_integer()) {
        const std::int64_t value = it->get<std::int64_t>();
        if (value > INT_MAX || value < INT_MIN) {
            addDefect(name + " is beyond 32 bits");
            return value > 0 ? INT_MAX : INT_MIN;
        }
        return static_cast<int>(value);
    }
    if (it->is_number_float()) {
        // Fractions are cut towards zero: 3.9 becomes 3 and −3.9 becomes −3.
        const double value = std::trunc(it->get<double>());
        if (!std::isfinite(value)) {
            addDefect(name + " is not a finite number");
            return 0;
        }
        // Must precede the cast, since converting a double outside the int range is undefined
        // behaviour.
        if (value > static_cast<double>(INT_MAX) || value < static_cast<double>(INT_MIN)) {
            addDefect(name + " is beyond 32 bits");
            return value > 0 ? INT_MAX : INT_MIN;
        }
        return static_cast<int>(value);
    }
    addDefect(name + " is a " + it->type_name() + ", not a number");
    return 0;
}

void Present::addDefect(const std::string& why) {
    // Defects are joined with "; ", so one log line names them all.
    if (!defect_.empty()) defect_ += "; ";
    defect_ += why;
}

RewardData Present::getReward() const {
    if (!isGrantable()) return RewardData();
    return RewardData(RewardData::kItem, itemId_, num_, 0);
}

}  // namespace model
