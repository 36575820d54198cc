/*
 * Sends log lines to one process-wide sink, or to standard error when none is set, and lets nested
 * captures take over that sink and hand it back as they end.
 */
#include "platform/foundation/Log.h"

#include <cstdio>

namespace foundation {

namespace {
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
LogCapture*& activeCapture() {
    static LogCapture* c = nullptr;
    return c;
}
}  // namespace

void logLine(std::string_view line) {
    std::string text(line);
    if (sink()) {
        sink()(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

void Log::setSink(Sink s) { sink() = std::move(s); }

// Captures nest as a stack: each remembers the one it displaced, so they must be destroyed in
// reverse order of creation.
LogCapture::LogCapture() : previous_(activeCapture()) {
    activeCapture() = this;
    Log::setSink([this](const std::string& l) { lines_.push_back(l); });
}

LogCapture::~LogCapture() {
    activeCapture() = previous_;
    if (previous_) {
        LogCapture* p = previous_;
        Log::setSink([p](const std::string& l) { p->lines_.push_back(l); });
    } else {
        Log::setSink(nullptr);
    }
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_) {
        if (l.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace foundation
