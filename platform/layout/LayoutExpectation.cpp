/*
 * Collects what one owner class binds from a document in three lists that grow in call order. The
 * chained calls append and return the same object, without looking for duplicates or checking that
 * a name exists.
 */
#include "platform/layout/LayoutExpectation.h"

#include <utility>

namespace platform::layout {

LayoutExpectation::LayoutExpectation(std::string path, std::string ownerClass)
    : path_(std::move(path)), ownerClass_(std::move(ownerClass)) {}

LayoutExpectation& LayoutExpectation::member(const std::string& name, const std::string& kind) {
    members_.push_back({name, kind});
    return *this;
}

LayoutExpectation& LayoutExpectation::handler(const std::string& name, HandlerKind kind) {
    handlers_.push_back({name, kind});
    return *this;
}

LayoutExpectation& LayoutExpectation::sequence(const std::string& name, const std::string& member) {
    sequences_.push_back({name, member});
    return *this;
}

}  // namespace platform::layout
