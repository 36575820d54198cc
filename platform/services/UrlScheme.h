#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Url.h"

namespace services {

// Whether text can stand as a URL scheme: a letter, then letters, digits, "+", "-" or ".".
bool isUrlScheme(std::string_view text);
// Schemes compare without regard to case; URLs carry them in lower case.
std::string lowerScheme(std::string_view scheme);
// The URL parsed, when it is well formed and of this scheme (an answer meant for this
// application); nothing otherwise.
std::optional<foundation::Url> parseUrlOfScheme(std::string_view url, std::string_view scheme);

}  // namespace services
