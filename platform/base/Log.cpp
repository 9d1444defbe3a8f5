/*
 * Filters lines by level and passes them to a replaceable sink or to standard error. Assertion
 * reports go through print, which formats the text and hands it to write, so both settings apply
 * to them as well.
 */
#include "platform/base/Log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/base/StringFormat.h"

namespace platform::Log {

namespace {
Sink gSink;
LogLevel gMinimum = LogLevel::Debug;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warn: return "W";
        case LogLevel::Error: return "E";
    }
    // Reached only by a value cast from outside the enumeration.
    return "?";
}
}  // namespace

void setSink(Sink sink) { gSink = std::move(sink); }

void setMinimumLevel(LogLevel level) { gMinimum = level; }

void write(LogLevel level, const std::string& line) {
    // Relies on the enumerators' order: a minimum of Warn drops Debug and Info, for a sink too.
    if (level < gMinimum) return;
    if (gSink) {
        gSink(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
}

void print(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    write(level, line);
}

void assertionFailed(const char* file, const char* function, int line, const char* condition,
                     const char* message) {
    // A null pointer is not valid for %s, so a missing message becomes empty text.
    print(LogLevel::Error, "Assert failed: %s (%s) %s function:%s line:%d", message ? message : "",
          condition, file, function, line);
}

}  // namespace platform::Log
