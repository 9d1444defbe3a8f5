#pragma once

#include <functional>
#include <string>

namespace platform {

enum class LogLevel { Debug, Info, Warn, Error };

/// \brief The platform log (the phone's system log). Lines go to standard error unless a sink is set.
namespace Log {

using Sink = std::function<void(LogLevel, const std::string&)>;

/// Replaces where lines go (tests capture them); an empty sink restores standard error.
void setSink(Sink sink);
void setMinimumLevel(LogLevel level);

void write(LogLevel level, const std::string& line);
void print(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Reports a failed assertion at error level and carries on; it never aborts the game.
void assertionFailed(const char* file, const char* function, int line, const char* condition,
                     const char* message);

}  // namespace Log

}  // namespace platform

#define PLATFORM_LOG_DEBUG(...) ::platform::Log::print(::platform::LogLevel::Debug, __VA_ARGS__)
#define PLATFORM_LOG_INFO(...) ::platform::Log::print(::platform::LogLevel::Info, __VA_ARGS__)
#define PLATFORM_LOG_WARN(...) ::platform::Log::print(::platform::LogLevel::Warn, __VA_ARGS__)
#define PLATFORM_LOG_ERROR(...) ::platform::Log::print(::platform::LogLevel::Error, __VA_ARGS__)

#define PLATFORM_ASSERT(cond, msg)                                                          \
    do {                                                                                    \
        if (!(cond)) ::platform::Log::assertionFailed(__FILE__, __func__, __LINE__, #cond, msg); \
    } while (0)
