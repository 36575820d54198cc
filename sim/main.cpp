// dovrel: the simulator. Launches the application as the device would and lets a person (or a
// script) use it: every command is followed by an outline of the screen and a picture of it.

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "sim/AppSession.h"
#include "sim/LaunchOptions.h"
#include "sim/Simulator.h"

namespace {

// A fresh data folder for a script, so that every run starts from the same device.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dovrel-sim-XXXXXX");
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            path_ = buffer.data();
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

int runScript(sim::Simulator& simulator, const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "dovrel: cannot read " << file.string() << "\n";
        return 2;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (simulator.runLine(line).quit)
            break;
    }
    int failed = simulator.failures();
    std::cout << (failed ? std::to_string(failed) + " command(s) failed" : "script passed") << "\n";
    return failed ? 1 : 0;
}

// Reads commands while the application keeps running: timers fire and answers arrive between
// the lines a person types.
int runInteractive(sim::Simulator& simulator) {
    auto& loop = foundation::RunLoop::main();
    std::string buffer;
    bool ended = false;
    auto prompt = [] { std::cout << "dovrel> " << std::flush; };
    std::cout << "Type help for the commands, quit to end.\n";
    prompt();
    for (;;) {
        if (auto newline = buffer.find('\n'); newline != std::string::npos) {
            std::string line = buffer.substr(0, newline);
            buffer.erase(0, newline + 1);
            if (simulator.runLine(line).quit)
                return 0;
            prompt();
            continue;
        }
        if (ended) {
            if (!buffer.empty())
                simulator.runLine(buffer);
            std::cout << "\n";
            return 0;
        }
        loop.runOnce(0.05);
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) > 0) {
            char chunk[4096];
            ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
            if (n <= 0)
                ended = true;
            else
                buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = sim::parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "dovrel: " << error << "\n" << sim::launchUsage();
        return 2;
    }
    if (options->help) {
        std::cout << sim::launchUsage();
        return 0;
    }
    // A script's fresh folder holds the device's stored data only: the settings stay those of
    // the data folder named or the default one.
    options->settingsFile = sim::settingsFileOf(*options);
    std::optional<ScratchFolder> scratch;
    if (options->script && !options->dataFolder) {
        scratch.emplace();
        options->dataFolder = scratch->path();
    }

    int status = 0;
    {
        sim::AppSession session(*options);
        sim::SimulatorOptions simOptions;
        simOptions.shotsFolder = options->shotsFolder;
        simOptions.networkLimit = options->networkLimit;
        // Commands that nobody typed on a terminal are shown with their output.
        simOptions.echoCommands = options->script.has_value() || !isatty(STDIN_FILENO);
        sim::Simulator simulator(std::cout, simOptions);
        simulator.setBusyCheck(&sim::AppSession::networkBusy);
        simulator.setSmsInbox(&sim::AppSession::lastSmsCode);

        session.launch();
        simulator.settle();
        simulator.showScreen("launch");
        status =
            options->script ? runScript(simulator, *options->script) : runInteractive(simulator);
    }
    return status;
}
