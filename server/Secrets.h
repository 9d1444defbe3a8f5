#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gameserver {

/// \brief Tokens from the OS random source, their stored form, and comparison in constant time.
///
/// The server keeps only the SHA-256 digest of a token, so its database gives no token away.
class Secrets {
public:
    /// `bytes` random bytes from the kernel, as lower-case hex; throws when the source fails.
    static std::string randomHex(std::size_t bytes);
    /// Lower-case hex SHA-256 of `text`.
    static std::string digest(std::string_view text);
    /// Equal texts, in time that depends only on their lengths.
    static bool equalConstantTime(std::string_view a, std::string_view b);
};

}  // namespace gameserver
