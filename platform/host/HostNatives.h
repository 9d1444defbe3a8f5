#pragma once

#include <cstdint>

#include "platform/host/HostObject.h"
#include "platform/host/HostText.h"

namespace platform {
class HostBridge;

/// \brief The environment handed to native entry points: the bridge the native code may call back through.
struct HostEnv {
    HostBridge* bridge = nullptr;
};
}  // namespace platform

// The native entry points the host's web view calls. The game defines them; the host calls them
// with the environment, the calling host object, the 64-bit address given to "setDelegate" and,
// where the call has one, a text (null stands for a missing text).
extern "C" {
void Java_net_mirtak_game_QuillboxWebView_nativeCalledFromJS(platform::HostEnv* env, platform::HostObject* thiz,
                                                             std::int64_t view, const platform::HostString* message);
bool Java_net_mirtak_game_QuillboxWebView_nativeStartLoading(platform::HostEnv* env, platform::HostObject* thiz,
                                                             std::int64_t view, const platform::HostString* address);
void Java_net_mirtak_game_QuillboxWebView_nativeDidStartLoad(platform::HostEnv* env, platform::HostObject* thiz,
                                                             std::int64_t view);
void Java_net_mirtak_game_QuillboxWebView_nativeDidFinishLoad(platform::HostEnv* env, platform::HostObject* thiz,
                                                              std::int64_t view);
void Java_net_mirtak_game_QuillboxWebView_nativeDidFailLoadWithError(platform::HostEnv* env,
                                                                     platform::HostObject* thiz, std::int64_t view);
}
