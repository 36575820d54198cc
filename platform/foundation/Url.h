#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {

// A parsed URL. Query items are decoded; the raw query text is kept as given.
struct Url {
    std::string scheme;  // lower case
    std::string host;
    std::optional<int> port;
    std::string path;
    std::string query;  // without '?'
    std::string fragment;
    std::vector<std::pair<std::string, std::string>> queryItems;

    // None when the text has no scheme or a malformed authority.
    static std::optional<Url> parse(std::string_view text);
    std::optional<std::string> queryValue(std::string_view name) const;
};

// Percent-encodes everything outside the unreserved set (letters, digits, "-._~").
std::string percentEncode(std::string_view value);
// Percent-encodes everything except unreserved characters and those in keep.
std::string percentEncodeExcept(std::string_view value, std::string_view keep);
// Decodes %XX escapes ('+' stays '+' unless plusAsSpace).
std::string percentDecode(std::string_view value, bool plusAsSpace = false);
// "a=1&b=2" from pairs, each value percent-encoded.
std::string encodeQuery(const std::vector<std::pair<std::string, std::string>>& items);
// Joins a base address and a relative part as a browser resolves a link.
std::string resolveUrl(std::string_view base, std::string_view relative);

}  // namespace foundation
