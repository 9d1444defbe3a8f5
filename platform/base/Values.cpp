/*
 * Boxes plain values as reference-counted objects and gathers such objects in arrays and
 * dictionaries. Each create function hands the first reference to the autorelease pool, so a
 * caller that needs the result after the next drain must retain it. The containers store RefPtr
 * handles, which retain on insertion and release on removal.
 */
#include "platform/base/Values.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/base/StringFormat.h"

namespace platform {

String* String::create(const std::string& text) {
    auto* s = new String(text);
    s->autorelease();
    return s;
}

String* String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return create(text);
}

Integer* Integer::create(int value) {
    auto* o = new Integer(value);
    o->autorelease();
    return o;
}

Float* Float::create(float value) {
    auto* o = new Float(value);
    o->autorelease();
    return o;
}

Bool* Bool::create(bool value) {
    auto* o = new Bool(value);
    o->autorelease();
    return o;
}

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

void Array::addObject(Ref* object) { items_.emplace_back(object); }

void Array::removeObjectAtIndex(std::size_t index) {
    if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Array::removeAllObjects() { items_.clear(); }

// The pointer is borrowed, as the array keeps its reference. Null means an index out of range or a
// stored null.
Ref* Array::objectAtIndex(std::size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
}

bool Array::containsObject(const Ref* object) const {
    // Compares addresses, not contents: two Integer objects holding 5 are different.
    return std::any_of(items_.begin(), items_.end(), [&](const RefPtr<Ref>& p) { return p.get() == object; });
}

Dictionary* Dictionary::create() {
    auto* d = new Dictionary();
    d->autorelease();
    return d;
}

// The new object is retained before the old one is released, so storing the same object again
// cannot destroy it. A null object still occupies the key and counts in count().
void Dictionary::setObject(Ref* object, const std::string& key) { items_[key] = object; }

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : it->second.get();
}

void Dictionary::removeObjectForKey(const std::string& key) { items_.erase(key); }

void Dictionary::removeAllObjects() { items_.clear(); }

}  // namespace platform
