/*
 * Validates a host and a port given as text. The host is tried as a bracketed IPv6 address, then
 * an IPv4 address, then a host name of dot-separated labels, and last as a bare IPv6 address,
 * which is returned wrapped in brackets.
 */
#include "platform/foundation/HostAndPort.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace foundation {

namespace {

bool isIpAddressText(int family, std::string_view text) {
    unsigned char buffer[16];
    // inet_pton needs a null-terminated string, which a string_view need not be.
    const std::string copy(text);
    return ::inet_pton(family, copy.c_str(), buffer) == 1;
}

bool isHostNameLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
        return false;
    return std::all_of(label.begin(), label.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

bool isHostNameText(std::string_view text) {
    if (text.empty() || text.size() > 253)
        return false;
    bool allDigits = true;
    for (std::size_t start = 0;;) {
        std::size_t dot = text.find('.', start);
        // On the last label dot is npos, so the count is huge and substr takes the rest; an empty
        // label, as in "a..b" or "a.", fails.
        std::string_view label = text.substr(start, dot - start);
        if (!isHostNameLabel(label))
            return false;
        allDigits = allDigits && std::all_of(label.begin(), label.end(),
                                             [](unsigned char c) { return std::isdigit(c); });
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    // Digits and dots only is an IPv4 address or nothing ("999.1.1.1", "1.2.3").
    return !allDigits;
}

}  // namespace

std::optional<std::string> hostForAddress(std::string_view text) {
    if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
        if (isIpAddressText(AF_INET6, text.substr(1, text.size() - 2)))
            return std::string(text);
        return std::nullopt;
    }
    if (isIpAddressText(AF_INET, text) || isHostNameText(text))
        return std::string(text);
    // A bare IPv6 address has colons, which no label accepts, so only this branch can pass it:
    // "::1" gives "[::1]".
    if (isIpAddressText(AF_INET6, text))
        return "[" + std::string(text) + "]";
    return std::nullopt;
}

std::optional<int> portNumber(std::string_view text) {
    // At most five digits keep the sum within int; "65536" then fails the range check.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    int port = 0;
    for (unsigned char c : text) {
        if (!std::isdigit(c))
            return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

}  // namespace foundation
