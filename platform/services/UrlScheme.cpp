/*
 * Validates URL scheme text, folds schemes to lower case, and parses a URL only when its scheme
 * equals the given one lowered, so "MyApp" matches a URL parsed as "myapp".
 */
#include "platform/services/UrlScheme.h"

#include <cctype>

namespace services {

bool isUrlScheme(std::string_view text) {
    // Empty text fails here, so the loop only judges non-empty text: "1app" fails on its first
    // character, while "my-app.2" passes.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

std::string lowerScheme(std::string_view scheme) {
    std::string out(scheme);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<foundation::Url> parseUrlOfScheme(std::string_view url, std::string_view scheme) {
    auto parsed = foundation::Url::parse(url);
    if (!parsed || parsed->scheme != lowerScheme(scheme))
        return std::nullopt;
    return parsed;
}

}  // namespace services
