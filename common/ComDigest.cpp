/*
 * Builds the hex digests and identifiers. md5Upper hashes through OpenSSL's EVP interface,
 * pwdDigest appends the settings suffix to the password before hashing and lowercases the result,
 * and makeUUID formats a random UUID.
 */
#include "common/ComDigest.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <uuid/uuid.h>

#include "common/ComDefine.h"

std::string md5Upper(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // The text is taken as a C string: bytes after a zero byte are not part of it.
    if (EVP_Digest(text.c_str(), std::strlen(text.c_str()), digest, &size, EVP_md5(), nullptr) !=
        1) {
        // A failed digest yields an empty text, which pwdDigest then passes on unchanged.
        return {};
    }
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i)
        fmt::format_to(std::back_inserter(out), "{:02X}", digest[i]);
    return out;
}

std::string pwdDigest(const std::string& password) {
    std::string digest = md5Upper(password + def::pwdDigestSuffix());
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return digest;
}

std::string makeUUID() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    // Holds the 36 characters of a dashed UUID plus the terminating zero; removing the four dashes
    // leaves 32.
    char text[37];
    uuid_unparse_upper(uuid, text);
    std::string out(text);
    out.erase(std::remove(out.begin(), out.end(), '-'), out.end());
    return out;
}
