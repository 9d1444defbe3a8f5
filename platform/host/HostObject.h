#pragma once

#include <string>

#include "platform/base/Ref.h"

namespace platform {

/// \brief An object living on the host side of the bridge (the stand-in for a host runtime object).
///
/// Desktop host classes derive from it; the game only holds references and calls methods by name.
class HostObject : public Ref {
public:
    explicit HostObject(std::string classPath) : classPath_(std::move(classPath)) {}
    const std::string& getClassPath() const { return classPath_; }

private:
    std::string classPath_;
};

}  // namespace platform
