#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Checks of a server's host and port given as text (settings), before they go into an address.

// The host as it goes between "http://" and ":port": a host name (letters, digits and inner
// hyphens in labels of up to 63, 253 in all), an IPv4 address, or an IPv6 address, bare or in
// brackets (given back in brackets). None for anything else: a port, a path, a user, a query.
std::optional<std::string> hostForAddress(std::string_view text);

// A port from 1 to 65535 in plain decimal digits; none for anything else.
std::optional<int> portNumber(std::string_view text);

}  // namespace foundation
