/*
 * Turns a text key and optional arguments into a string for display. Each formatting overload of
 * `get` names its argument kinds, `textOrKey` finds the record in the shared cache and checks its
 * format against them, and `formatted` runs printf only when they agree. Otherwise `fallback`
 * supplies plain text, so a bad row shows up on screen and in the log but never reads arguments
 * that were not passed. The cache and the set of logged messages have no locking.
 */
#include "Model/_SystemText.h"

#include <cstdarg>
#include <cstring>
#include <set>
#include <unordered_map>

#include "Mapping/Condition.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"

namespace model {

namespace {

// Allocated once and never deleted, so it stays usable while other static objects are destroyed at
// exit.
std::unordered_map<std::string, _SystemText::ptr>& cache() {
    static auto* texts = new std::unordered_map<std::string, _SystemText::ptr>();
    return *texts;
}

// `insert` reports whether the message is new, so a text requested every frame does not flood the
// log.
void logOnce(const std::string& what) {
    static auto* logged = new std::set<std::string>();
    if (logged->insert(what).second) PLATFORM_LOG_ERROR("%s", what.c_str());
}

const char* autoreleased(const std::string& text) {
    return platform::String::create(text)->getCString();
}

}  // namespace

_SystemText::ptr _SystemText::getCache(const char* key) {
    // A null key shares the entry of the empty key.
    const std::string text = key ? key : "";
    auto it = cache().find(text);
    if (it != cache().end()) return it->second;
    // Keys built from master data can hold any character, so the key is bound, not spliced.
    ptr found = findOneWhere("key = ?", {text});
    // A miss is stored too, as an empty handle, so a missing key costs one query; a row added
    // later in the run is not noticed.
    cache().emplace(text, found);
    return found;
}

// Returns null, not the key, when there is no usable format; callers then turn to `fallback`.
// Otherwise the pointer leads into the cached record's own text, not a copy.
const char* _SystemText::textOrKey(const char* key, const char* kinds) {
    ptr record = getCache(key);
    if (!record) {
        logOnce(std::string("system_text: no text for the key ") + (key ? key : ""));
        return nullptr;
    }
    if (!formatMatches(record->text.c_str(), kinds)) {
        logOnce(std::string("system_text: the text of ") + key +
                " does not take the arguments given; shown unformatted");
        return nullptr;
    }
    return record->text.c_str();
}

const char* _SystemText::formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = marrowdin::Condition::vformat(format, args);
    va_end(args);
    return autoreleased(text);
}

namespace {

// Asks the cache again to tell the two failures apart: a row with an unsuitable format gives its
// raw text, a missing row gives the key.
const char* fallback(const char* key) {
    _SystemText::ptr record = _SystemText::getCache(key);
    return autoreleased(record ? record->text : std::string(key ? key : ""));
}

}  // namespace

const char* _SystemText::get(const char* key) {
    ptr record = getCache(key);
    if (!record) {
        logOnce(std::string("system_text: no text for the key ") + (key ? key : ""));
        return autoreleased(key ? key : "");
    }
    // No formatting happens here, so "%%" in such a text stays two characters.
    return autoreleased(record->text);
}

const char* _SystemText::get(const char* key, int a) {
    const char* format = textOrKey(key, "i");
    return format ? formatted(format, a) : fallback(key);
}

const char* _SystemText::get(const char* key, int a, int b) {
    const char* format = textOrKey(key, "ii");
    return format ? formatted(format, a, b) : fallback(key);
}

const char* _SystemText::get(const char* key, const char* s) {
    const char* format = textOrKey(key, "s");
    // Passing null for %s is undefined in printf, so it becomes an empty text.
    return format ? formatted(format, s ? s : "") : fallback(key);
}

const char* _SystemText::get(const char* key, const char* s, const char* t) {
    const char* format = textOrKey(key, "ss");
    return format ? formatted(format, s ? s : "", t ? t : "") : fallback(key);
}

const char* _SystemText::get(const char* key, const char* s, int a, const char* t) {
    const char* format = textOrKey(key, "sis");
    return format ? formatted(format, s ? s : "", a, t ? t : "") : fallback(key);
}

// Walks the format and `kinds` side by side. For "%s x%03d" with "si", %s uses up 's', then the
// flag 0 and width 3 are skipped and d uses up 'i', which leaves `kinds` at its end: true.
bool _SystemText::formatMatches(const char* format, const char* kinds) {
    if (format == nullptr || kinds == nullptr) return false;
    const char* kind = kinds;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        // Flags, width and precision; a '*' would take an argument of its own.
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        char wanted = 0;
        // `strchr` also finds the terminating zero, so the end of the text must be ruled out
        // first.
        if (*p != '\0' && std::strchr("diuxXoc", *p) != nullptr) {
            wanted = 'i';
        } else if (*p == 's') {
            wanted = 's';
        } else {
            // Rejects what the overloads cannot supply, such as %f, %ld or '*', and also a lone
            // '%' at the end, before the loop could step past the terminator.
            return false;
        }
        // With more conversions than arguments, `kind` already stands on the terminator and cannot
        // match.
        if (*kind != wanted) return false;
        ++kind;
    }
    // Arguments left over also count as a mismatch: "Lv %d" with "ii" is false.
    return *kind == '\0';
}

}  // namespace model
