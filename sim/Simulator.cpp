#include "sim/Simulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Renderer.h"
#include "sim/AlertPainter.h"
#include "sim/Commands.h"

namespace sim {

namespace {

// Long enough for a push, pop or presentation to end.
constexpr double kTransitionStep = 0.35;
// A status with nothing in flight (waiting for another application, a timer) is waited for
// only this long, in real seconds or seconds of the manual clock.
constexpr double kStatusOnlyLimit = 3.0;
// A transition or animation is waited for at most this long (one that never ends, or restarts
// itself, cannot hold a command).
constexpr double kMotionLimit = 3.0;

double realSecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Simulator::Simulator(std::ostream& out, SimulatorOptions options)
    : out_(out), options_(std::move(options)) {
    windowSource_ = [] { return ui::Application::shared().keyWindow(); };
}

Simulator::~Simulator() = default;

std::shared_ptr<ui::Window> Simulator::window() const {
    return windowSource_ ? windowSource_() : nullptr;
}

ScreenOutline Simulator::outline() const {
    auto win = window();
    // Laid out first, as drawing does: what a layout pass places or sets is in both.
    if (win)
        win->layoutIfNeeded();
    return ScreenOutline::of(win);
}

bool Simulator::fail(const std::string& message) {
    out_ << "error: " << message << "\n";
    return false;
}

void Simulator::note(const std::string& message) {
    out_ << "note: " << message << "\n";
}

bool Simulator::busy() const {
    return busyCheck_ && busyCheck_();
}

void Simulator::drain() {
    auto& loop = foundation::RunLoop::main();
    // Bounded, so a screen that keeps deferring work cannot hang the session.
    for (int pass = 0; pass < 1000 && loop.hasDueWork(); ++pass)
        loop.runDue();
}

void Simulator::settle() {
    auto& loop = foundation::RunLoop::main();
    bool manual = loop.manualClock() != nullptr;
    auto start = std::chrono::steady_clock::now();
    double clockSpent = 0;
    auto spent = [&] { return manual ? clockSpent : realSecondsSince(start); };
    auto statusShown = [] {
        return ui::ProgressOverlay::shared().kind() == ui::ProgressOverlay::Kind::Status;
    };
    for (;;) {
        drain();
        while (busy() && realSecondsSince(start) < options_.networkLimit)
            loop.runOnce(0.05);
        drain();
        // Settled: nothing in flight, no status waited for, and nothing moving (no transition or
        // animation runs, and every other timer falls due later than a step from now).
        if (!busy() && !statusShown() && !moving() &&
            loop.secondsUntilNextTimer() > kTransitionStep)
            return;
        // Transitions and animations end; a screen that appears may start requests of its own.
        // Steps go on while one still runs (a fade longer than a step, a push its end started),
        // so that the next command finds the screen at rest.
        do {
            if (manual) {
                loop.advance(kTransitionStep);
                clockSpent += kTransitionStep;
            } else {
                auto stepStart = std::chrono::steady_clock::now();
                loop.runUntil([&] { return realSecondsSince(stepStart) >= kTransitionStep; },
                              kTransitionStep);
            }
            drain();
        } while (!busy() && moving() && spent() < kMotionLimit);
        if (busy()) {
            if (realSecondsSince(start) < options_.networkLimit)
                continue;
            note("still waiting for the network after " +
                 std::to_string(static_cast<int>(options_.networkLimit)) + " s");
            return;
        }
        if (!statusShown())
            return;
        if (spent() >= kStatusOnlyLimit)
            return;
    }
}

bool Simulator::moving() const {
    auto win = window();
    if (!win)
        return false;
    std::vector<std::shared_ptr<ui::View>> views{win};
    while (!views.empty()) {
        auto view = std::move(views.back());
        views.pop_back();
        if (view->isAnimating())
            return true;
        views.insert(views.end(), view->subviews().begin(), view->subviews().end());
    }
    std::vector<std::shared_ptr<ui::ViewController>> controllers{win->rootViewController()};
    while (!controllers.empty()) {
        auto vc = std::move(controllers.back());
        controllers.pop_back();
        if (!vc)
            continue;
        auto state = vc->appearance();
        if (state == ui::ViewController::Appearance::Appearing ||
            state == ui::ViewController::Appearance::Disappearing)
            return true;
        const auto& children = vc->childViewControllers();
        controllers.insert(controllers.end(), children.begin(), children.end());
        if (auto presented = vc->presentedViewController();
            presented && presented->presentingViewController() == vc)
            controllers.push_back(std::move(presented));
    }
    return false;
}

void Simulator::wait(double seconds) {
    auto& loop = foundation::RunLoop::main();
    if (loop.manualClock()) {
        loop.advance(seconds);
    } else {
        auto start = std::chrono::steady_clock::now();
        loop.runUntil([&] { return realSecondsSince(start) >= seconds; }, seconds);
    }
    drain();
}

std::string Simulator::safeName(const std::string& name) {
    std::string safe;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        bool keep = u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    (c >= '0' && c <= '9') || c == '-' || c == '_';
        safe += keep ? c : '_';
    }
    return safe.empty() ? "shot" : safe;
}

std::filesystem::path Simulator::shot(const std::string& name) {
    auto win = window();
    if (options_.shotsFolder.empty() || !win)
        return {};
    std::error_code ec;
    std::filesystem::create_directories(options_.shotsFolder, ec);
    auto path = options_.shotsFolder / (safeName(name) + ".png");
    double scale = ui::render::RenderOptions{}.scale;
    if (!canvas_ || canvas_->size() != win->frame().size || canvas_->scale() != scale)
        canvas_ = std::make_unique<gfx::Canvas>(win->frame().size, scale);
    ui::render::renderInto(*canvas_, *win);
    AlertPainter::paint(*canvas_, ui::AlertView::shownAlerts());
    if (!canvas_->writePng(path.string())) {
        fail("could not write " + path.string());
        return {};
    }
    // The latest screen is always in the same file too, for a viewer that reloads it: a second
    // name of the file just written, swapped in whole so a viewer never reads half a picture.
    auto latest = options_.shotsFolder / "latest.png";
    auto fresh = options_.shotsFolder / ".latest.png";
    std::filesystem::remove(fresh, ec);
    std::filesystem::create_hard_link(path, fresh, ec);
    if (ec)
        std::filesystem::copy_file(path, fresh, ec);
    std::filesystem::rename(fresh, latest, ec);
    return path;
}

void Simulator::reportOpenedURLs() {
    const auto& urls = ui::Application::shared().openedURLs();
    // A fresh application (or a cleared record) starts the count again.
    if (urls.size() < urlsReported_)
        urlsReported_ = 0;
    for (; urlsReported_ < urls.size(); ++urlsReported_)
        out_ << "opened URL: " << urls[urlsReported_] << "\n";
    shares_.print(out_);
}

void Simulator::showScreen(const std::string& shotLabel) {
    reportOpenedURLs();
    char number[16];
    std::snprintf(number, sizeof number, "%03d-", shotCount_++);
    // Drawn first: views place and set what they show as they are drawn, and the outline is of
    // the screen the picture holds.
    auto path = shot(number + shotLabel);
    out_ << outline().text();
    if (!path.empty())
        out_ << "  (screen: " << path.string() << ")\n";
    out_.flush();
}

Simulator::Result Simulator::runLine(const std::string& line) {
    auto parsed = parseCommandLine(line);
    if (options_.echoCommands && (parsed.command || !parsed.error.empty()))
        out_ << "> " << line << "\n";
    if (!parsed.error.empty()) {
        ++failures_;
        fail(parsed.error);
        return {false, false};
    }
    if (!parsed.command)
        return {};
    auto& command = *parsed.command;
    auto* spec = findCommand(command.name);
    if (!spec) {
        ++failures_;
        fail("unknown command \"" + command.name + "\" (type help for the commands)");
        out_.flush();
        return {false, false};
    }
    bool ok = false;
    try {
        ok = spec->run(*this, command);
    } catch (const std::exception& e) {
        ok = fail(std::string("the command failed: ") + e.what());
    }
    if (!ok)
        ++failures_;
    if (spec->showsScreen) {
        settle();
        showScreen(spec->name);
    } else {
        reportOpenedURLs();
    }
    out_.flush();
    return {ok, spec->quits};
}

}  // namespace sim
