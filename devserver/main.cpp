// dovrel-devserver: the stand-in application server for the simulator and end-to-end tests.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/ComDefine.h"
#include "devserver/DevServer.h"
#include "platform/foundation/Settings.h"

namespace {

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: dovrel-devserver [--host H] [--port N] [--data DIR] [--settings FILE]\n"
                 "                        [--day YYYY-MM-DD]\n"
                 "  --host H         address to listen on (default 127.0.0.1)\n"
                 "  --port N         port (default 11227; 0 picks a free one)\n"
                 "  --data DIR       sample data folder (default: the source tree's)\n"
                 "  --settings FILE  settings file (default: the application's)\n"
                 "  --day YYYY-MM-DD run as if started on that day (default: today); the\n"
                 "                   samples' dates are placed relative to it\n"
                 "The payment providers' key: the settings' payNoticeKeyFile, else\n"
                 "pay-notice.key in $DOVREL_DATA_DIR (default ~/.dovrel).\n");
}

// Accepts only when stoi consumed the whole text and the value fits a port: "80x" and "70000" are
// refused, and stoi's exceptions on non-numbers or int overflow become false.
bool parsePort(const std::string& text, int& port) {
    try {
        size_t used = 0;
        int value = std::stoi(text, &used);
        if (used != text.size() || value < 0 || value > 65535)
            return false;
        port = value;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    devserver::DevServerOptions options;
    options.host = def::kServerHost;
    options.port = def::kServerPort;
    std::filesystem::path settingsFile = foundation::Settings::defaultFile();

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help is recognised only where an option name is expected; it exits 0, usage errors exit
        // 2 and a failed bind exits 1.
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        // Every option but help takes a value, so a name at the end with nothing after it is a
        // usage error.
        if (i + 1 >= argc) {
            usage(stderr);
            return 2;
        }
        std::string value = argv[++i];
        if (arg == "--host") {
            options.host = value;
        } else if (arg == "--port") {
            if (!parsePort(value, options.port)) {
                std::fprintf(stderr, "dovrel-devserver: bad port %s\n", value.c_str());
                return 2;
            }
        } else if (arg == "--data") {
            options.dataDir = value;
        } else if (arg == "--settings") {
            settingsFile = value;
        } else if (arg == "--day") {
            options.startDay = value;
        } else {
            usage(stderr);
            return 2;
        }
    }

    // Loaded after the arguments so that --settings picks the file; the digest suffix comes from
    // it, with a default when unset.
    foundation::Settings::load(settingsFile);
    options.pwdDigestSuffix = foundation::Settings::shared().get(def::kSettingPwdDigestSuffix,
                                                                 def::kDefaultPwdDigestSuffix);

    // SIGINT and SIGTERM end the server cleanly, from a thread of their own.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the server exists, so threads started later inherit the mask and the signals
    // reach only the sigwait below rather than ending the process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    devserver::DevServer server(options);
    try {
        server.bind();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dovrel-devserver: %s\n", e.what());
        return 1;
    }
    // The actual port is printed, which matters with --port 0, and flushed at once so a process
    // reading the output sees it before run() blocks.
    std::printf("dovrel-devserver listening on port %d: %s %s\n", server.port(),
                server.serverBaseAddress().c_str(), server.webBaseAddress().c_str());
    std::fflush(stdout);

    // The set is captured by value; the thread stops the server on the first signal so that run()
    // returns.
    std::thread waiter([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    });
    server.run();
    // run() also ends when the listening socket fails; wake the waiter then.
    pthread_kill(waiter.native_handle(), SIGTERM);
    // Joined before returning, since destroying a joinable std::thread would call std::terminate.
    waiter.join();
    return 0;
}
