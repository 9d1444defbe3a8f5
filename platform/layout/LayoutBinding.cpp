/*
 * Sends the wrong-kind report for a bound member to the error log as one line.
 */
#include "platform/layout/LayoutBinding.h"

#include "platform/base/Log.h"

namespace platform::layout::LayoutBinding {

void reportWrongMember(const char* file, const char* function, int line) {
    PLATFORM_LOG_ERROR("%s function:%s line:%d", file, function, line);
}

}  // namespace platform::layout::LayoutBinding
