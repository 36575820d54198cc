#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

// One command as typed: a name and its arguments. Words are split at spaces; "double" or
// 'single' quotes keep spaces inside one argument, and a backslash inside double quotes takes
// the next character as it is.
struct CommandLine {
    std::string name;
    std::vector<std::string> args;

    // The arguments from `first` on, joined by single spaces (free text such as a URL).
    std::string rest(std::size_t first = 0) const;
};

struct ParsedLine {
    std::optional<CommandLine> command;  // none for an empty line or a comment
    std::string error;                   // set when the line cannot be read
};

// A line starting with '#' (after spaces) is a comment.
ParsedLine parseCommandLine(const std::string& line);

}  // namespace sim
