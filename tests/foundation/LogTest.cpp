/*
 * Checks that a LogCapture collects the lines logged while it lives, that an inner capture takes
 * lines from the outer one, and that contains matches substrings.
 */
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

using foundation::LogCapture;
using foundation::logLine;

TEST(Log, CaptureCollectsLinesAndNests) {
    LogCapture outer;
    logLine("one");
    {
        LogCapture inner;
        logLine("two");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"two"});
    }
    logLine("three");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"one", "three"}));
    EXPECT_TRUE(outer.contains("thr"));
    EXPECT_FALSE(outer.contains("two"));
}
