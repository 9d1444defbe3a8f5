#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

namespace platform {

/// \brief Text as a platform object (event payloads, formatted system texts).
class String : public Ref {
public:
    explicit String(std::string text) : text_(std::move(text)) {}
    /// An autoreleased copy of `text`.
    static String* create(const std::string& text);
    /// An autoreleased printf-formatted text.
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    const char* getCString() const { return text_.c_str(); }
    const std::string& str() const { return text_; }
    std::size_t length() const { return text_.size(); }

private:
    std::string text_;
};

class Integer : public Ref {
public:
    explicit Integer(int value) : value_(value) {}
    static Integer* create(int value);
    int getValue() const { return value_; }

private:
    int value_;
};

class Float : public Ref {
public:
    explicit Float(float value) : value_(value) {}
    static Float* create(float value);
    float getValue() const { return value_; }

private:
    float value_;
};

class Bool : public Ref {
public:
    explicit Bool(bool value) : value_(value) {}
    static Bool* create(bool value);
    bool getValue() const { return value_; }

private:
    bool value_;
};

/// \brief An ordered list that holds one reference to each element.
class Array : public Ref {
public:
    static Array* create();
    void addObject(Ref* object);
    void removeObjectAtIndex(std::size_t index);
    void removeAllObjects();
    Ref* objectAtIndex(std::size_t index) const;
    std::size_t count() const { return items_.size(); }
    bool containsObject(const Ref* object) const;
    const std::vector<RefPtr<Ref>>& items() const { return items_; }

private:
    std::vector<RefPtr<Ref>> items_;
};

/// \brief Text keys to objects; holds one reference to each value.
class Dictionary : public Ref {
public:
    static Dictionary* create();
    void setObject(Ref* object, const std::string& key);
    /// Null when the key is absent.
    Ref* objectForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::size_t count() const { return items_.size(); }
    const std::map<std::string, RefPtr<Ref>>& items() const { return items_; }

private:
    std::map<std::string, RefPtr<Ref>> items_;
};

}  // namespace platform
