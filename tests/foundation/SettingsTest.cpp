/*
 * Checks the process-wide Settings store: load reads a JSON object from a file, get returns a
 * key's value as text or the caller's default, and find gives nullopt for an absent key. Each test
 * ends with reset so loaded values do not carry into later tests.
 */
#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

using foundation::Settings;
namespace fs = std::filesystem;

TEST(Settings, ValuesFromFileWithDefaultsForTheRest) {
    fs::path f = fs::temp_directory_path() / ("settings-" + std::to_string(::getpid()) + ".json");
    // The port is a JSON number, yet get returns it as the text "8080".
    std::ofstream(f) << R"({"serverHost": "10.0.0.2", "serverPort": 8080})";
    Settings::load(f);
    EXPECT_EQ(Settings::shared().get("serverHost", "127.0.0.1"), "10.0.0.2");
    EXPECT_EQ(Settings::shared().get("serverPort", "11227"), "8080");
    EXPECT_EQ(Settings::shared().get("missing", "dflt"), "dflt");
    fs::remove(f);
    Settings::reset();
}

TEST(Settings, MissingOrBrokenFileGivesDefaults) {
    fs::path f = fs::temp_directory_path() / ("settings-bad-" + std::to_string(::getpid()) + ".json");
    Settings::load(f);
    EXPECT_EQ(Settings::shared().get("a", "d"), "d");
    std::ofstream(f) << "{broken";
    Settings::load(f);
    EXPECT_EQ(Settings::shared().find("a"), std::nullopt);
    fs::remove(f);
    Settings::reset();
}
