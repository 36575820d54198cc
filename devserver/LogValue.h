#pragma once

// Values that come from requests (paths, parameter names, sign-in names) as the log shows them.

#include <string>
#include <string_view>

namespace devserver {

// The value on one line: line breaks, other control characters, DEL and the backslash written
// as escapes ("\n", "\x1b", "\\"), so that a value cannot start a line of its own.
std::string logValue(std::string_view value);

}  // namespace devserver
