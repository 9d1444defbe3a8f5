#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host/HostValue.h"

namespace platform {

/// \brief A parsed method signature in the host's descriptor form, such as "(Ljava/lang/String;I)V".
///
/// Understood: Z (boolean), I (int), J (long), V (void, result only), "Ljava/lang/String;" (text)
/// and other "L…;" class types (objects). Anything else does not parse.
class HostSignature {
public:
    static std::optional<HostSignature> parse(const std::string& descriptor);

    const std::string& descriptor() const { return descriptor_; }
    const std::vector<HostValue::Type>& argumentTypes() const { return arguments_; }
    HostValue::Type resultType() const { return result_; }

    /// True when `args` has the right count and each value the declared type.
    bool accepts(const std::vector<HostValue>& args) const;

private:
    std::string descriptor_;
    std::vector<HostValue::Type> arguments_;
    HostValue::Type result_ = HostValue::Type::Void;
};

}  // namespace platform
