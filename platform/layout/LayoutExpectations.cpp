/*
 * Keeps one entry per call, even for repeated paths.
 */
#include "platform/layout/LayoutExpectations.h"

namespace platform::layout {

LayoutExpectation& LayoutExpectations::add(const std::string& path, const std::string& ownerClass) {
    std::string key = path;
    // "ui/Panel.json" is stored as "ui/Panel"; a bare ".json" stays.
    if (key.size() > 5 && key.compare(key.size() - 5, 5, ".json") == 0) key.resize(key.size() - 5);
    entries_.emplace_back(key, ownerClass);
    return entries_.back();
}

}  // namespace platform::layout
