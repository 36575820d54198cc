#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// What the dovrel command line asks for.
struct LaunchOptions {
    std::optional<std::filesystem::path> script;  // none: interactive
    std::filesystem::path shotsFolder = "shots";
    std::optional<std::string> serverHost;  // none: from the settings
    std::optional<int> serverPort;
    std::optional<std::filesystem::path> dataFolder;    // user defaults
    std::optional<std::filesystem::path> settingsFile;  // none: the application's default
    bool manualClock = false;
    double networkLimit = 10.0;
    bool help = false;
};

// None, with the reason in `error`, when the arguments cannot be used.
std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error);
std::string launchUsage();
// The settings file the options name: --settings, else $DOVREL_SETTINGS, else settings.json in
// the data folder --data-dir names, or in the default one.
std::filesystem::path settingsFileOf(const LaunchOptions& options);

}  // namespace sim
