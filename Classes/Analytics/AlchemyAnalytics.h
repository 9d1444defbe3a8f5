#pragma once

#include <functional>
#include <optional>
#include <string>

namespace analytics {

/// \brief The analytics events of one alchemy make, sent through GA (which does nothing until the
/// host bridge lands).
class AlchemyAnalytics {
public:
    /// Receives one event: category, action, label and, for events that carry one, a value.
    using Sender = std::function<void(const std::string& category, const std::string& action,
                                      const std::string& label, std::optional<int> value)>;

    /// The make of `count` pieces of `resultItemId` at `quality`; an additive (id > 0) adds its own event.
    static void sendMade(int resultItemId, int quality, int count, int additiveItemId);
    /// Puts another receiver in place of GA (tests read the events); an empty one restores GA.
    static void setSender(Sender sender);

private:
    static Sender& sender();
    static void send(const std::string& category, const std::string& action, const std::string& label,
                     std::optional<int> value);
};

}  // namespace analytics
