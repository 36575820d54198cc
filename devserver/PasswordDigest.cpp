/*
 * Wraps OpenSSL for hashing and randomness: MD5 digests and random bytes are rendered as
 * lower-case hex through one helper, and random decimal digits are drawn a byte at a time. Each
 * function throws std::runtime_error when OpenSSL reports a failure.
 */
#include "devserver/PasswordDigest.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace devserver {

namespace {
std::string toHex(const unsigned char* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // High nibble first, so the byte 0x3f becomes "3f".
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0f]);
    }
    return out;
}
}  // namespace

std::string md5Hex(const std::string& bytes) {
    // Sized for the largest digest; MD5 fills 16 bytes of it, which gives 32 hex digits.
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md.data(), &size, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("md5 failed");
    }
    return toHex(md.data(), size);
}

std::string passwordDigest(const std::string& password, const std::string& suffix) {
    return md5Hex(password + suffix);
}

std::string randomHex32() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("no random bytes");
    }
    return toHex(bytes.data(), bytes.size());
}

std::string randomDigits(int count) {
    std::string digits;
    // A rejected byte costs another draw. A count of 0 or less returns an empty string.
    while (static_cast<int>(digits.size()) < count) {
        unsigned char byte = 0;
        if (RAND_bytes(&byte, 1) != 1) {
            throw std::runtime_error("no random bytes");
        }
        // 250 is 25 whole rounds of ten: bytes above it would favour the low digits.
        if (byte < 250)
            digits.push_back(static_cast<char>('0' + byte % 10));
    }
    return digits;
}

}  // namespace devserver
