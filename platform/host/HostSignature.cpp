/*
 * Turns a descriptor such as "(ZI)V" into a list of argument types plus a result type, and checks
 * argument lists against it. Parsing walks the string with a single position that moves past each
 * type as it is read, and the first unreadable type gives up the whole parse. The later check
 * compares count and types without converting values.
 */
#include "platform/host/HostSignature.h"

namespace platform {

namespace {
// Reads one type at `pos`; advances past it.
std::optional<HostValue::Type> readType(const std::string& d, std::size_t& pos, bool allowVoid) {
    if (pos >= d.size()) return std::nullopt;
    switch (d[pos]) {
        case 'Z': ++pos; return HostValue::Type::Boolean;
        case 'I': ++pos; return HostValue::Type::Int;
        case 'J': ++pos; return HostValue::Type::Long;
        case 'V':
            if (!allowVoid) return std::nullopt;
            ++pos;
            return HostValue::Type::Void;
        case 'L': {
            // A class name with no semicolon, or an empty one as in "L;", is refused.
            const std::size_t end = d.find(';', pos);
            if (end == std::string::npos || end == pos + 1) return std::nullopt;
            const std::string name = d.substr(pos + 1, end - pos - 1);
            pos = end + 1;
            return name == "java/lang/String" ? HostValue::Type::String : HostValue::Type::Object;
        }
        default: return std::nullopt;
    }
}
}  // namespace

std::optional<HostSignature> HostSignature::parse(const std::string& descriptor) {
    if (descriptor.empty() || descriptor[0] != '(') return std::nullopt;
    HostSignature sig;
    sig.descriptor_ = descriptor;
    std::size_t pos = 1;
    while (pos < descriptor.size() && descriptor[pos] != ')') {
        auto t = readType(descriptor, pos, false);
        if (!t) return std::nullopt;
        sig.arguments_.push_back(*t);
    }
    // The text ran out before a closing parenthesis, as in "(I".
    if (pos >= descriptor.size()) return std::nullopt;
    ++pos;
    auto result = readType(descriptor, pos, true);
    if (!result || pos != descriptor.size()) return std::nullopt;
    sig.result_ = *result;
    return sig;
}

bool HostSignature::accepts(const std::vector<HostValue>& args) const {
    if (args.size() != arguments_.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i].type() != arguments_[i]) return false;
    return true;
}

}  // namespace platform
