#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "sim/CommandLine.h"
#include "sim/ScreenOutline.h"
#include "sim/ShareReport.h"

namespace gfx {
class Canvas;
}
namespace ui {
class Window;
}

namespace sim {

struct SimulatorOptions {
    // Where the screen is drawn after every command; empty: no pictures.
    std::filesystem::path shotsFolder;
    // Real seconds a command waits at most for the requests it started.
    double networkLimit = 10.0;
    // Lines read from a script are echoed before their output.
    bool echoCommands = false;
};

// A user at the device: runs commands (see Commands.h), lets the application finish what a
// command started (requests in flight, transitions and animations, the status overlay), then
// draws the screen to a PNG and prints the outline of what was drawn.
class Simulator {
  public:
    using WindowSource = std::function<std::shared_ptr<ui::Window>()>;
    using BusyCheck = std::function<bool()>;
    // The last SMS code sent to a mobile number, as that phone's inbox shows it; none when none.
    using SmsInbox = std::function<std::optional<std::string>(const std::string& mobile)>;

    Simulator(std::ostream& out, SimulatorOptions options);
    ~Simulator();

    // The window on the screen (by default the application's key window).
    void setWindowSource(WindowSource source) { windowSource_ = std::move(source); }
    // Whether work the user waits for is in flight (requests, pictures); none by default.
    void setBusyCheck(BusyCheck check) { busyCheck_ = std::move(check); }
    // Where `sms` reads codes (the launcher knows the server); none by default.
    void setSmsInbox(SmsInbox inbox) { smsInbox_ = std::move(inbox); }
    const SmsInbox& smsInbox() const { return smsInbox_; }

    struct Result {
        bool ok = true;
        bool quit = false;
    };
    // One typed or scripted line: parse, run, wait, print the screen, draw it.
    Result runLine(const std::string& line);
    // Draws and prints the screen as it is now, under the name given.
    void showScreen(const std::string& shotLabel);
    // How many commands failed so far.
    int failures() const { return failures_; }

    // For the commands.
    std::shared_ptr<ui::Window> window() const;
    // The screen laid out as it is drawn, then outlined.
    ScreenOutline outline() const;
    std::ostream& out() { return out_; }
    // Prints "error: ..." and returns false.
    bool fail(const std::string& message);
    void note(const std::string& message);
    // Lets the application finish what was started (see the class comment).
    void settle();
    // Time passes: the manual clock moves, or the loop runs for that long in real time.
    void wait(double seconds);
    // Draws the screen to <shots>/<name>.png; the path, or empty when not drawn.
    std::filesystem::path shot(const std::string& name);
    // A file name made of the safe characters of `name`.
    static std::string safeName(const std::string& name);

  private:
    bool busy() const;
    // A screen transition or a view animation is running in the window.
    bool moving() const;
    void drain();
    // Each URL the application asked the system to open (a dialled number, a web address, another
    // application), then each share handed to WeChat or QQ, printed once.
    void reportOpenedURLs();

    std::ostream& out_;
    SimulatorOptions options_;
    WindowSource windowSource_;
    BusyCheck busyCheck_;
    SmsInbox smsInbox_;
    int failures_ = 0;
    int shotCount_ = 0;
    std::size_t urlsReported_ = 0;
    ShareReport shares_;
    // Kept from shot to shot: a fresh bitmap costs more than drawing on a cleared one.
    std::unique_ptr<gfx::Canvas> canvas_;
};

}  // namespace sim
