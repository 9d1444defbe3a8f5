/*
 * Turns each report into a JSON object stamped with the process clock and appends it as one line
 * to a log file. The public calls build the object and share append. A line that cannot be written
 * is dropped with a warning, and the caller is not told.
 */
#include "platform/host/DesktopAnalytics.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"

namespace platform {

void DesktopAnalytics::append(const std::string& line) const {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(logPath_).parent_path(), ec);
    std::ofstream out(logPath_, std::ios::app | std::ios::binary);
    if (!out) {
        PLATFORM_LOG_WARN("analytics: cannot write %s", logPath_.c_str());
        return;
    }
    out << line << '\n';
}

void DesktopAnalytics::initialize(const std::string& trackingId) {
    // An empty id leaves the flag false, but the line is still written, and the flag does not hold
    // back later views or events.
    initialized_ = !trackingId.empty();
    nlohmann::json j{{"time", static_cast<long long>(Clock::unixTime())}, {"type", "initialize"}};
    // An indent of -1 keeps the object on one line. The replace handler substitutes invalid UTF-8,
    // where the default would throw.
    append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopAnalytics::sendView(const std::string& name) {
    nlohmann::json j{{"time", static_cast<long long>(Clock::unixTime())}, {"type", "view"}, {"name", name}};
    append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopAnalytics::sendEvent(const std::string& category, const std::string& action, const std::string& label,
                                 const std::string* value) {
    nlohmann::json j{{"time", static_cast<long long>(Clock::unixTime())},
                     {"type", "event"},
                     {"category", category},
                     {"action", action},
                     {"label", label}};
    if (value) j["value"] = *value;
    append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace platform
