#pragma once

#include <string>

namespace platform {

/// \brief The desktop's analytics service: one JSON line per screen view or event in a local log file.
///
/// The file is opened for each line, so a crash loses nothing already sent and tests can read it at
/// any time. The tracking id is not written: the log is for looking at what the game reports.
class DesktopAnalytics {
public:
    explicit DesktopAnalytics(std::string logPath) : logPath_(std::move(logPath)) {}

    const std::string& logPath() const { return logPath_; }

    void initialize(const std::string& trackingId);
    void sendView(const std::string& name);
    /// `value` is the optional fourth text; null writes no value member.
    void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                   const std::string* value);

    bool isInitialized() const { return initialized_; }

private:
    void append(const std::string& line) const;

    std::string logPath_;
    bool initialized_ = false;
};

}  // namespace platform
