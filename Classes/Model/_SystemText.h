#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief A display text by dotted key, used as a printf format (table "system_text").
class _SystemText : public BaseMarrowdinModel<marrowdin::bean_ptr<_SystemText>, _SystemText>, public MasterRecord {
public:
    int id = 0;
    std::string key;
    std::string text;

    /// The record for `key`, looked up once per run; the cache is keyed by the key's text, because
    /// some keys are built at run time in reused buffers.
    static ptr getCache(const char* key);

    /// The text for `key` (autoreleased, valid until the end of the frame). A key without a row gives
    /// the key itself and is logged once. A stored format whose conversions do not match the given
    /// arguments is returned unformatted and logged, rather than read past its arguments.
    static const char* get(const char* key);
    static const char* get(const char* key, int a);
    static const char* get(const char* key, int a, int b);
    static const char* get(const char* key, const char* s);
    static const char* get(const char* key, const char* s, const char* t);
    static const char* get(const char* key, const char* s, int a, const char* t);

    /// True when `format`'s conversions take exactly the arguments `kinds` describes, in order:
    /// 'i' for an int (%d %i %u %x %X %o %c), 's' for a text (%s); "%%" takes none.
    static bool formatMatches(const char* format, const char* kinds);

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(key) & MARROWDIN_NVP(text);
    }

private:
    static const char* textOrKey(const char* key, const char* kinds);
    static const char* formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_SystemText>() {
    return "system_text";
}
