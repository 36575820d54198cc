#pragma once

#include <string>
#include <string_view>

namespace services {

// Whether text can stand as a URL scheme: a letter, then letters, digits, "+", "-" or ".".
bool isUrlScheme(std::string_view text);
// Schemes compare without regard to case; URLs carry them in lower case.
std::string lowerScheme(std::string_view scheme);

}  // namespace services
