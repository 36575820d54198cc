/*
 * Turns the dovrel command-line arguments into a LaunchOptions value and picks the settings file
 * those options point to. parseLaunchOptions reads the arguments left to right. The two switches,
 * --help and --manual-clock, stand alone. Every other argument takes the next argument as its
 * value. Port and seconds values go through strict parsers, which reject trailing text or values
 * out of range. The first argument it cannot use stops parsing with a message in `error`.
 */
#include "sim/LaunchOptions.h"

#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

namespace sim {

namespace {

// std::stoi skips leading blanks and throws when there are no digits or the number overflows int;
// the `used` check rejects trailing text, so "80x" stops at 2 of 3 characters and gives none, and
// "0" or "70000" fail the range test.
std::optional<int> parsePort(const std::string& text) {
    try {
        std::size_t used = 0;
        int port = std::stoi(text, &used);
        if (used != text.size() || port < 1 || port > 65535)
            return std::nullopt;
        return port;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The test is written negated so that NaN is rejected too, because every comparison with NaN is
// false; "inf" fails the 3600 limit, while "1e3" is accepted as 1000 seconds.
std::optional<double> parseSeconds(const std::string& text) {
    try {
        std::size_t used = 0;
        double value = std::stod(text, &used);
        if (used != text.size() || !(value > 0 && value <= 3600))
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::string launchUsage() {
    return "usage: dovrel [options]\n"
           "  --script FILE       run the commands of FILE, then end (exit status 1 if one "
           "failed)\n"
           "  --shots DIR         where the screens are drawn (default ./shots)\n"
           "  --host H            the application server's host (default: the settings)\n"
           "  --port N            the application server's port (default: the settings)\n"
           "  --data-dir DIR      the device's stored data (default: $DOVREL_DATA_DIR or "
           "~/.dovrel;\n"
           "                      a script starts from a fresh temporary folder)\n"
           "  --settings FILE     the settings file (default: $DOVREL_SETTINGS, else "
           "settings.json\n"
           "                      in the folder --data-dir names or in its default)\n"
           "  --manual-clock      time moves only with wait (the network still runs for real)\n"
           "  --network-limit S   real seconds a command waits for the network (default 10)\n"
           "Type help at the prompt for the commands.\n";
}

// A repeated option keeps its last value, and --help does not stop parsing, so a bad argument
// after it still makes the call fail.
std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--manual-clock") {
            options.manualClock = true;
            continue;
        }
        // This is checked before the name is known. A lone trailing "--bogus" is reported as
        // needing a value, while a trailing "foo" is reported as an unknown argument.
        if (i + 1 >= args.size()) {
            error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg;
            return std::nullopt;
        }
        // The next argument is taken as the value even if it starts with "--", so "--host --port"
        // sets the host to "--port".
        const std::string& value = args[++i];
        if (arg == "--script") {
            options.script = value;
        } else if (arg == "--shots") {
            options.shotsFolder = value;
        } else if (arg == "--host") {
            options.serverHost = value;
        } else if (arg == "--port") {
            options.serverPort = parsePort(value);
            if (!options.serverPort) {
                error = "bad port " + value;
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            options.dataFolder = value;
        } else if (arg == "--settings") {
            options.settingsFile = value;
        } else if (arg == "--network-limit") {
            auto seconds = parseSeconds(value);
            if (!seconds) {
                error = "bad number of seconds " + value;
                return std::nullopt;
            }
            options.networkLimit = *seconds;
        } else {
            // The unknown option's value has already been consumed by this point; the message
            // names only the option.
            error = "unknown argument " + arg;
            return std::nullopt;
        }
    }
    return options;
}

// An explicit --settings wins outright; otherwise the settings library picks the file inside
// --data-dir, or inside the user-defaults default folder.
std::filesystem::path settingsFileOf(const LaunchOptions& options) {
    if (options.settingsFile)
        return *options.settingsFile;
    return foundation::Settings::defaultFile(
        options.dataFolder ? *options.dataFolder : foundation::UserDefaults::defaultDataFolder());
}

}  // namespace sim
