/*
 * One finished make becomes one or two text events here, and each goes to a replaceable receiver
 * held in a function-local static or, while that receiver is empty, to GA.
 */
#include "Analytics/AlchemyAnalytics.h"

#include <utility>

#include "Analytics/GA.h"

namespace analytics {

AlchemyAnalytics::Sender& AlchemyAnalytics::sender() {
    static auto* current = new Sender();
    return *current;
}

void AlchemyAnalytics::setSender(Sender replacement) {
    sender() = std::move(replacement);
}

void AlchemyAnalytics::send(const std::string& category, const std::string& action, const std::string& label,
                            std::optional<int> value) {
    if (sender()) {
        sender()(category, action, label, value);
    } else if (value) {
        GA::sendEvent(category, action, label, *value);
    } else {
        GA::sendEvent(category, action, label);
    }
}

void AlchemyAnalytics::sendMade(int resultItemId, int quality, int count, int additiveItemId) {
    // Item 15 at quality 3, two pieces, additive 7 gives "alchemy", "15", "3" with value 2, then
    // "alchemy_use_item", "7", "0" without a value.
    send("alchemy", std::to_string(resultItemId), std::to_string(quality), count);
    if (additiveItemId > 0) send("alchemy_use_item", std::to_string(additiveItemId), "0", std::nullopt);
}

}  // namespace analytics
