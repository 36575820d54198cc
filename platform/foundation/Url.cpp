/*
 * Splits URL text into scheme, host, port, path, query and fragment, and decodes the query into
 * name and value pairs. It also offers percent encoding, percent decoding and the joining of a
 * base address with a relative reference. `resolveUrl` uses `Url::parse` both to tell whether a
 * reference is already absolute and to take the base apart. It then rebuilds the path with
 * `normalisePath`.
 */
#include "platform/foundation/Url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace foundation {

namespace {

bool isUnreserved(unsigned char c) {
    // Takes the byte as unsigned, because passing a negative char to `isalnum` is undefined.
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // -1 marks a non-hex digit, so `percentDecode` keeps such a '%' as written.
    return -1;
}

std::vector<std::pair<std::string, std::string>> splitQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> items;
    while (!query.empty()) {
        auto amp = query.find('&');
        // With no '&', `substr` takes the rest. Empty parts, as in "a=1&&b=2" or a trailing '&',
        // are skipped.
        std::string_view part = query.substr(0, amp);
        if (!part.empty()) {
            auto eq = part.find('=');
            // Without '=', `eq` is npos, so the whole part is the name and the value is empty:
            // "flag" gives ("flag", ""). A '+' in either becomes a space.
            std::string name = percentDecode(part.substr(0, eq), true);
            std::string value =
                eq == std::string_view::npos ? "" : percentDecode(part.substr(eq + 1), true);
            items.emplace_back(std::move(name), std::move(value));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return items;
}

// Removes "." and ".." segments; empty segments ("//") stay as written.
std::string normalisePath(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (true) {
        auto slash = path.find('/', start);
        // A leading slash gives an empty first segment: "/a/b" splits into "", "a" and "b".
        segments.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string& seg = segments[i];
        bool last = i + 1 == segments.size();
        if (seg == "." || seg == "..") {
            // Popping only while more than one segment is kept means ".." never climbs past the
            // root. For "/../a", the empty first segment stays and the result is "/a".
            if (seg == ".." && out.size() > 1) out.pop_back();
            // A trailing dot segment leaves an empty last segment, so the trailing slash survives:
            // "/a/b/.." gives "/a/".
            if (last) out.push_back("");
            continue;
        }
        out.push_back(seg);
    }
    std::string result;
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (k) result += '/';
        result += out[k];
    }
    return result;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
    Url url;
    auto colon = text.find(':');
    // Fails when there is no colon or the scheme would be empty, as in "/path" or ":x".
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view scheme = text.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return std::nullopt;
    for (char c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    url.scheme.resize(scheme.size());
    std::transform(scheme.begin(), scheme.end(), url.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view rest = text.substr(colon + 1);

    // The fragment is cut off before the query, so a '?' inside the fragment stays part of the
    // fragment.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        url.query = std::string(rest.substr(q + 1));
        rest = rest.substr(0, q);
    }
    // Only "//" after the scheme starts an authority. Otherwise the host stays empty and all of
    // the rest is the path, as in "mailto:x@y".
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        // The path keeps its leading slash. With no slash after the authority, the path is empty.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // Everything up to the last '@' is dropped, so user information never reaches `host`.
        if (auto at = authority.rfind('@'); at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        auto portColon = authority.rfind(':');
        // An authority holding ']' is taken whole as the host and no port is read from it.
        if (portColon != std::string_view::npos && authority.find(']') == std::string_view::npos) {
            std::string_view portText = authority.substr(portColon + 1);
            authority = authority.substr(0, portColon);
            // A bare trailing colon, as in "h:", leaves the port unset, and the host is "h".
            if (!portText.empty()) {
                int port = 0;
                // `from_chars` must consume every character, so "80a" and "+80" fail the whole
                // parse. "-1" fails through the range test.
                auto [p, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
                if (ec != std::errc() || p != portText.data() + portText.size() || port < 0 ||
                    port > 65535)
                    return std::nullopt;
                url.port = port;
            }
        }
        url.host = std::string(authority);
    }
    url.path = std::string(rest);
    url.queryItems = splitQuery(url.query);
    return url;
}

std::optional<std::string> Url::queryValue(std::string_view name) const {
    for (auto& [k, v] : queryItems) {
        // Names are compared after decoding, and the first match wins when a name repeats.
        if (k == name) return v;
    }
    return std::nullopt;
}

std::string percentEncodeExcept(std::string_view value, std::string_view keep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        // `keep` lets a caller leave characters such as '/' unescaped.
        if (isUnreserved(c) || keep.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // Upper-case hex, high nibble first: a space (0x20) becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string percentEncode(std::string_view value) { return percentEncodeExcept(value, ""); }

std::string percentDecode(std::string_view value, bool plusAsSpace) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        // `i + 2 < size` requires both hex digits to be present. A "%4" at the end, or "%zz",
        // stays literal.
        if (c == '%' && i + 2 < value.size()) {
            int hi = hexValue(value[i + 1]), lo = hexValue(value[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        // Only a literal '+' becomes a space. A '+' decoded from "%2B" was added in the branch
        // above and stays '+'.
        out += (plusAsSpace && c == '+') ? ' ' : c;
    }
    return out;
}

std::string encodeQuery(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string out;
    for (auto& [k, v] : items) {
        // Each pair writes '=', even with an empty value: ("a", "") gives "a=".
        if (!out.empty()) out += '&';
        out += percentEncode(k);
        out += '=';
        out += percentEncode(v);
    }
    return out;
}

std::string resolveUrl(std::string_view base, std::string_view relative) {
    if (relative.empty()) return std::string(base);
    // Anything `Url::parse` accepts counts as absolute and is returned unchanged.
    if (Url::parse(relative)) return std::string(relative);  // already absolute
    auto parsed = Url::parse(base);
    // A base that cannot be parsed is simply joined with the reference as text.
    if (!parsed) return std::string(base) + std::string(relative);
    // The rebuilt prefix always uses "://" and drops any user information of the base.
    std::string prefix = parsed->scheme + "://" + parsed->host;
    if (parsed->port) prefix += ":" + std::to_string(*parsed->port);
    // A network-path reference ("//host/x") takes only the base's scheme.
    if (relative.substr(0, 2) == "//") return parsed->scheme + ":" + std::string(relative);

    std::string rel(relative);
    std::string relQuery;
    // The reference's query and fragment are split off at the first '?' or '#' and appended
    // unchanged after the path is normalised.
    if (auto q = rel.find_first_of("?#"); q != std::string::npos) {
        relQuery = rel.substr(q);
        rel = rel.substr(0, q);
    }
    std::string path;
    if (rel.empty()) {
        path = parsed->path;
        if (relQuery.empty() || relQuery[0] == '#')
            if (!parsed->query.empty()) relQuery = "?" + parsed->query + relQuery;
    } else if (rel[0] == '/') {
        path = rel;
    } else {
        std::string dir = parsed->path;
        auto slash = dir.rfind('/');
        // The base path up to and including its last slash: base path "/a/b/c" with "d" gives
        // "/a/b/d". A base path without a slash uses "/".
        dir = slash == std::string::npos ? "/" : dir.substr(0, slash + 1);
        path = dir + rel;
    }
    return prefix + normalisePath(path) + relQuery;
}

}  // namespace foundation
