/*
 * Splits a typed line into a command name and its arguments, honouring quotes, and joins arguments
 * back into free text on request.
 */
#include "sim/CommandLine.h"

namespace sim {

// For example, with args {"#3","hello","world"}, rest(1) gives "hello world". Quoting inside an
// argument is not restored.
std::string CommandLine::rest(std::size_t first) const {
    std::string joined;
    for (std::size_t i = first; i < args.size(); ++i) {
        if (!joined.empty())
            joined += ' ';
        joined += args[i];
    }
    return joined;
}

ParsedLine parseCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    // A quoted stretch sets inWord, so "" gives an empty argument rather than none. Text that
    // touches a quote joins the same word: a"b c" becomes one argument, ab c.
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else if (c == '\\' && quote == '"' && i + 1 < line.size()) {
                // The backslash escape works only inside double quotes. Elsewhere a backslash is
                // an ordinary character.
                word += line[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
            continue;
        }
        // '#' starts a comment only before the first word. In tap #3 it is part of the argument.
        if (c == '#' && words.empty() && !inWord)
            return {};
        if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
            continue;
        }
        word += c;
        inWord = true;
    }
    // An open quote fails the whole line, even if complete words came before it.
    if (quote)
        return {std::nullopt, std::string("unterminated quote ") + quote};
    if (inWord)
        words.push_back(word);
    if (words.empty())
        return {};
    CommandLine command;
    command.name = words.front();
    command.args.assign(words.begin() + 1, words.end());
    return {command, {}};
}

}  // namespace sim
