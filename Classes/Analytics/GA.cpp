#include "Analytics/GA.h"

namespace analytics {

void GA::init() {}

void GA::sendView(const std::string&) {}

void GA::sendEvent(const std::string&, const std::string&, const std::string&) {}

void GA::sendEvent(const std::string&, const std::string&, const std::string&, int) {}

}  // namespace analytics
