#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The host's text type: UTF-16 code units, as the phone's host runtime keeps its strings.
using HostString = std::u16string;

/// \brief Text conversion between the game's UTF-8 and the host's UTF-16.
///
/// Malformed input never fails a call: each bad byte (or lone surrogate) becomes U+FFFD.
namespace HostText {

HostString toHost(std::string_view utf8);
std::string fromHost(std::u16string_view utf16);

}  // namespace HostText

}  // namespace platform
