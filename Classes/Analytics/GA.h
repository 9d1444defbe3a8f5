#pragma once

#include <string>

namespace analytics {

/// \brief Screen views and events for the analytics service of the host application.
///
/// Static calls of the host's "net/mirtak/game/GA" class through the host bridge. Nothing in the
/// game depends on an answer: a host without analytics only logs that the method is missing.
class GA {
public:
    static void init();
    static void sendView(const std::string& name);
    static void sendEvent(const std::string& category, const std::string& action,
                          const std::string& label);
    static void sendEvent(const std::string& category, const std::string& action,
                          const std::string& label, int value);
};

}  // namespace analytics
