/*
 * Builds the signing text from the request's fields in a fixed order with the merchant key last,
 * digests it with MD5 through OpenSSL's EVP interface, and writes each digest byte as two
 * upper-case hex digits, so 16 bytes give 32 characters.
 */
#include "platform/services/wechat/PaySign.h"

#include <openssl/evp.h>

#include <cstdio>

namespace services::wechat {

std::string paySign(const std::string& appId, const PayRequest& request,
                    const std::string& merchantKey) {
    const std::string text =
        "appid=" + appId + "&noncestr=" + request.nonce + "&package=" + request.package +
        "&partnerid=" + request.partnerId + "&prepayid=" + request.prepayId +
        "&timestamp=" + std::to_string(request.timeStamp) + "&key=" + merchantKey;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    // Room for two hex digits and the terminating null.
    char byte[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02X", digest[i]);
        hex += byte;
    }
    return hex;
}

}  // namespace services::wechat
