#include <gtest/gtest.h>

#include "sim/LaunchOptions.h"

namespace {

using sim::parseLaunchOptions;

TEST(LaunchOptions, ReadsEveryOption) {
    std::string error;
    auto options = parseLaunchOptions(
        {"--script", "a.sim", "--shots", "out", "--host", "10.0.0.2", "--port", "4321",
         "--data-dir", "d", "--settings", "s.json", "--manual-clock", "--network-limit", "2.5"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->script, "a.sim");
    EXPECT_EQ(options->shotsFolder, "out");
    EXPECT_EQ(options->serverHost, "10.0.0.2");
    EXPECT_EQ(options->serverPort, 4321);
    EXPECT_EQ(options->dataFolder, "d");
    EXPECT_EQ(options->settingsFile, "s.json");
    EXPECT_TRUE(options->manualClock);
    EXPECT_DOUBLE_EQ(options->networkLimit, 2.5);
}

TEST(LaunchOptions, DefaultsAreInteractiveWithShotsHere) {
    std::string error;
    auto options = parseLaunchOptions({}, error);
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->script);
    EXPECT_EQ(options->shotsFolder, "shots");
    EXPECT_FALSE(options->serverPort);
    EXPECT_FALSE(options->manualClock);
}

TEST(LaunchOptions, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "0"},           {"--port", "70000"},      {"--port", "12ab"},    {"--script"},
        {"--network-limit", "-1"}, {"--network-limit", "x"}, {"--frobnicate", "1"}, {"stray"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parseLaunchOptions(args, error)) << args.front();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
