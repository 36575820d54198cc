#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainNavVC.h"
#include "app/MainTabVC.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/harness/ViewSearch.h"
#include "tests/support/StubServer.h"
#include "tests/support/TempFolder.h"

class AppDelegate;
namespace ui {
class Button;
class ScrollView;
class TableView;
class TextField;
class TextView;
class Window;
}  // namespace ui

namespace testsupport {

// The application as a user meets it, for screen tests. Made fresh for each test: empty user
// defaults in a temporary folder, settings pointing the server at `server` (a StubServer), the
// main loop on a manual clock, the overlay, the application, the shared state object and every
// client library made anew, and the log captured. launch() starts the application as main
// does, without running the loop forever; the helpers then act and look as a user would.
class AppHarness {
  public:
    AppHarness();
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // Launches from the main storyboard and lets the first screen appear.
    void launch();
    const std::shared_ptr<AppDelegate>& appDelegate() const { return delegate_; }
    std::shared_ptr<ui::Window> window() const;
    std::shared_ptr<MainNavVC> mainNav() const;
    std::shared_ptr<MainTabVC> mainTab() const;

    // The screen the user sees (through what is presented, stacks and the selected tab).
    std::shared_ptr<ui::ViewController> visibleController() const;
    // The visible screen as T; none when it is of another class.
    template <class T>
    std::shared_ptr<T> visible() const {
        return std::dynamic_pointer_cast<T>(visibleController());
    }
    // Pumps until the visible screen is a T (real-time limit), then returns it (none on time-out).
    template <class T>
    std::shared_ptr<T> waitForVisible(double realLimit = 5.0) {
        pumpUntil([this] { return visible<T>() != nullptr; }, realLimit);
        return visible<T>();
    }

    // The loop. settle() runs everything due now (deferred calls, zero-delay timers, ready
    // sockets) until nothing is left; advance() moves the manual clock, running timers and
    // animations on the way, then settles; pumpUntil() also waits for the network, in real
    // time, and settles afterwards.
    void settle();
    void advance(double seconds);
    bool pumpUntil(const std::function<bool()>& done, double realLimit = 10.0);
    // Lets pending transitions and animations end (pushes, pops, presents: 0.3 s).
    void finishTransitions() { advance(0.35); }

    // Finding views: by default on the visible screen's view, then on the navigation bar above
    // it when shown; `root` searches elsewhere (the window, for what is presented above a
    // screen, or the tab bar). Only shown views count.
    template <class T>
    std::vector<std::shared_ptr<T>> findAll(std::shared_ptr<ui::View> root = nullptr) const {
        std::vector<std::shared_ptr<T>> shown;
        for (auto& where : searchRoots(std::move(root))) {
            for (auto& v : ViewSearch::ofType<T>(where)) {
                if (ViewSearch::isShown(*v))
                    shown.push_back(v);
            }
        }
        return shown;
    }
    template <class T>
    std::shared_ptr<T> find(std::shared_ptr<ui::View> root = nullptr) const {
        auto list = findAll<T>(std::move(root));
        return list.empty() ? nullptr : list.front();
    }
    // A shown view whose text, title or placeholder is exactly `text`.
    std::shared_ptr<ui::View> findText(const std::string& text,
                                       std::shared_ptr<ui::View> root = nullptr) const;
    bool hasText(const std::string& text, std::shared_ptr<ui::View> root = nullptr) const {
        return findText(text, std::move(root)) != nullptr;
    }
    std::shared_ptr<ui::Button> findButton(const std::string& title,
                                           std::shared_ptr<ui::View> root = nullptr) const;
    // A text field by its placeholder.
    std::shared_ptr<ui::TextField> findField(const std::string& placeholder,
                                             std::shared_ptr<ui::View> root = nullptr) const;
    // Every text shown on the view, in tree order (for messages when a look fails).
    std::vector<std::string> shownTexts(std::shared_ptr<ui::View> root = nullptr) const;

    // What a user does. Each returns whether it reached its target, then settles.
    bool tap(const std::shared_ptr<ui::View>& view);
    bool tapText(const std::string& text);  // the shown view with that text or title
    bool typeText(const std::shared_ptr<ui::TextField>& field, const std::string& text);
    bool typeText(const std::shared_ptr<ui::TextView>& view, const std::string& text);
    bool selectRow(const std::shared_ptr<ui::TableView>& table, int row, int section = 0);
    void pullToRefresh(const std::shared_ptr<ui::TableView>& table);
    void scrollBy(const std::shared_ptr<ui::ScrollView>& scrollView, double dy);
    bool tapTab(std::size_t index);
    // The back road of a pushed screen, as the platform's back button does.
    void goBack();
    // The navigation bar above the visible screen, when it is shown; its title and the tap on
    // its back control (the bar's back button or the left item that replaces it).
    std::shared_ptr<ui::NavigationBar> navigationBar() const;
    std::string navigationBarTitle() const;
    bool tapNavigationBack();
    // An alert's button; false when no shown alert has it.
    bool tapAlertButton(const std::string& title);
    std::vector<std::shared_ptr<ui::AlertView>> alerts() const;

    // Another application opening a URL here, through each of the three entries.
    bool openURL(const std::string& url);
    bool openURLFromSource(const std::string& url, const std::string& sourceApplication);
    bool handleOpenURL(const std::string& url);

    // What the user sees of the overlay, and what it showed so far.
    ui::ProgressOverlay& overlay() const { return ui::ProgressOverlay::shared(); }
    const std::vector<ui::ProgressOverlay::Entry>& overlayHistory() const {
        return overlay().history();
    }
    // The texts of the info messages shown so far, in order.
    std::vector<std::string> infos() const;
    // Waits until the server method was called `calls` times and its answer handled (the
    // loading overlay gone), then lets the transitions it started end.
    bool waitForAnswer(const std::string& method, std::size_t calls = 1);
    // The log lines written since the harness was made.
    const foundation::LogCapture& log() const { return log_; }

    StubServer server;
    TempFolder folder;
    const std::shared_ptr<foundation::ManualClock> clock;

  private:
    std::shared_ptr<ui::View> screenView() const;
    // `root` alone, or the visible screen's view and the navigation bar shown above it.
    std::vector<std::shared_ptr<ui::View>> searchRoots(std::shared_ptr<ui::View> root) const;
    static void resetSharedState();

    foundation::LogCapture log_;
    std::shared_ptr<AppDelegate> delegate_;
};

// A GoogleTest fixture with the harness' helpers at hand.
class AppTest : public ::testing::Test, public AppHarness {};

}  // namespace testsupport
