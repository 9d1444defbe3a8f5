/*
 * Makes random tokens, turns them into hex digests and compares the digests; toHex gives both
 * kinds of text their form.
 */
#include "Secrets.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace gameserver {

namespace {
// The high half of a byte comes first: 0xAF becomes "af".
std::string toHex(const unsigned char* data, std::size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(kHex[data[i] >> 4]);
        out.push_back(kHex[data[i] & 0x0F]);
    }
    return out;
}
}  // namespace

std::string Secrets::randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    std::size_t filled = 0;
    while (filled < bytes) {
        // getrandom may deliver fewer bytes than asked for, so the loop continues from `filled`; a
        // call interrupted by a signal is simply repeated.
        const ssize_t n = getrandom(buffer.data() + filled, bytes - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("the OS random source failed");
        }
        filled += static_cast<std::size_t>(n);
    }
    return toHex(buffer.data(), buffer.size());
}

std::string Secrets::digest(std::string_view text) {
    unsigned char out[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out);
    return toHex(out, sizeof out);
}

bool Secrets::equalConstantTime(std::string_view a, std::string_view b) {
    // The early return reveals only that lengths differ, which is no secret for digests of 64
    // characters.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace gameserver
