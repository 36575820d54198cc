#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The system log: one line per call. Standard error unless a sink is installed.
void logLine(std::string_view line);

class Log {
public:
    using Sink = std::function<void(const std::string&)>;
    static void setSink(Sink sink);  // empty restores standard error
};

// Collects log lines while alive (tests); the earlier sink is restored afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogCapture* previous_;
};

}  // namespace foundation
