/*
 * Tests sim::parseLaunchOptions, which turns the simulator's argument list into options, or
 * returns nothing and fills error. One test passes every option, one checks the defaults, and one
 * lists inputs that must be refused. The last shows which settings file sim::settingsFileOf picks
 * from the options and two environment variables, which it sets through ScopedVariable objects.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/foundation/Settings.h"
#include "sim/LaunchOptions.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

namespace {

using sim::parseLaunchOptions;
using testsupport::ScopedVariable;
namespace fs = std::filesystem;

TEST(LaunchOptions, ReadsEveryOption) {
    std::string error;
    // --manual-clock is a bare flag; every other option takes the next word as its value.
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
    // script and serverPort are optional and stay empty when not given, while shotsFolder defaults
    // to "shots".
    EXPECT_FALSE(options->script);
    EXPECT_EQ(options->shotsFolder, "shots");
    EXPECT_FALSE(options->serverPort);
    EXPECT_FALSE(options->manualClock);
}

TEST(LaunchOptions, RefusesWhatItCannotUse) {
    // A port of 0 or one above the 16-bit range, a port with trailing letters, a missing value, a
    // negative or non-numeric limit, an unknown option and a stray word are each refused with a
    // message.
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "0"},           {"--port", "70000"},      {"--port", "12ab"},    {"--script"},
        {"--network-limit", "-1"}, {"--network-limit", "x"}, {"--frobnicate", "1"}, {"stray"},
    };
    for (const auto& args : bad) {
        std::string error;
        // args.front() names the failing case in the output.
        EXPECT_FALSE(parseLaunchOptions(args, error)) << args.front();
        EXPECT_FALSE(error.empty());
    }
}

// The settings are the data folder's unless the environment or --settings name a file: that of
// --data-dir when it is given.
TEST(LaunchOptions, SettingsAreTheDataFoldersUnlessAFileIsNamed) {
    testsupport::TempFolder folder;
    const fs::path named = folder.path() / "named", fromEnvironment = folder.path() / "env";
    fs::create_directories(named);
    fs::create_directories(fromEnvironment);
    auto writeSettings = [](const fs::path& file, int port) {
        std::ofstream(file) << "{\"serverPort\": " << port << "}";
        return file.string();
    };
    // Each candidate file sets a different port, so the port read back shows which file was
    // chosen.
    writeSettings(named / "settings.json", 4321);
    writeSettings(fromEnvironment / "settings.json", 4322);
    const std::string variable = writeSettings(folder.path() / "variable.json", 4323);
    const std::string option = writeSettings(folder.path() / "option.json", 4324);
    const std::string dataDir = named.string();
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> settingsVariable;
        int port;
    };
    // Traced: --data-dir wins over DOVREL_DATA_DIR (4321); without it, that variable's folder is
    // used (4322); DOVREL_SETTINGS wins over the data folder (4323); and --settings wins over
    // DOVREL_SETTINGS (4324).
    const std::vector<Case> cases = {
        {{"--data-dir", dataDir}, std::nullopt, 4321},
        {{}, std::nullopt, 4322},
        {{"--data-dir", dataDir}, variable, 4323},
        {{"--data-dir", dataDir, "--settings", option}, variable, 4324},
    };
    // This is set for every case, so the first case shows that --data-dir takes precedence over
    // it.
    ScopedVariable dataFolder("DOVREL_DATA_DIR", fromEnvironment.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) + " " + c.settingsVariable.value_or("-"));
        ScopedVariable settings("DOVREL_SETTINGS", c.settingsVariable);
        std::string error;
        auto options = parseLaunchOptions(c.args, error);
        ASSERT_TRUE(options) << error;
        foundation::Settings::load(sim::settingsFileOf(*options));
        // 11227 is only the fallback when no file sets serverPort; every case expects a file's
        // port instead.
        EXPECT_EQ(foundation::Settings::shared().port("serverPort", 11227), c.port);
    }
    // Settings are shared state, so they are reset for the tests that follow.
    foundation::Settings::reset();
}

}  // namespace
