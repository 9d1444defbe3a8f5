#pragma once

#include <string>

namespace analytics {

/// \brief Screen views and events for the analytics service of the host application.
///
/// The host bridge is a later piece of work; until it lands every call does nothing, and nothing
/// in the game depends on an answer from it.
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
