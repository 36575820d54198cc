#pragma once

// Values that come from requests (paths, parameter names, sign-in names) as the log shows them.

#include <string>
#include <string_view>

namespace devserver {

// The value on one line: line breaks, other control characters, DEL and the backslash written
// as escapes ("\n", "\x1b", "\\"), the C1 controls and the line and paragraph separators as
// "\u0085", "\u2028", and each byte that is no UTF-8 character as "\xff", so that a value
// cannot start a line of its own in any reader of the log.
std::string logValue(std::string_view value);

}  // namespace devserver
