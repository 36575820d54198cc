#pragma once

#include <any>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

namespace ui {

// The one running application: its delegate, its window, the URLs it asked the system to open
// and the URLs other applications open in it.
class Application {
  public:
    enum class State { NotRunning, Active, Inactive, Background };

    static Application& shared();
    static void resetShared();  // a fresh application (tests)

    // Launch: with a storyboard, a window whose root is the storyboard's initial controller;
    // then the delegate's didFinishLaunchingWithOptions; then the window shows and the
    // application becomes active.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate,
                std::shared_ptr<Storyboard> storyboard = nullptr,
                const LaunchOptions& options = {});
    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    const std::shared_ptr<Storyboard>& storyboard() const { return storyboard_; }
    std::shared_ptr<Window> keyWindow() const;
    // The screen the user sees now (none before launch).
    std::shared_ptr<ViewController> visibleViewController() const;
    State state() const { return state_; }

    // Life-cycle changes a user causes (home button, return, quit).
    void enterBackground();
    void enterForeground();
    void terminate();

    // Outgoing: recorded in order; true when a known application takes the scheme.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void clearOpenedURLs() { openedURLs_.clear(); }
    // Schemes that some installed application takes (http, https, tel, telprompt, sms, mailto
    // from the start).
    void addOpenableScheme(const std::string& scheme);

    // Incoming: another application opens a URL here, through one of the three delegate entries.
    bool openIncomingURL(const std::string& url, const OpenURLOptions& options = {});
    bool openIncomingURL(const std::string& url, const std::string& sourceApplication,
                         const std::any& annotation = {});
    bool handleIncomingURL(const std::string& url);

  private:
    std::shared_ptr<ApplicationDelegate> delegate_;
    std::shared_ptr<Storyboard> storyboard_;
    std::shared_ptr<Window> window_;
    State state_ = State::NotRunning;
    std::vector<std::string> openedURLs_;
    std::set<std::string> openableSchemes_{"http", "https", "tel", "telprompt", "sms", "mailto"};
};

// The program's entry: makes the delegate, launches from the storyboard and runs the main loop
// until it stops. Returns the exit code.
int applicationMain(int argc, char** argv,
                    const std::function<std::shared_ptr<ApplicationDelegate>()>& delegateFactory,
                    std::shared_ptr<Storyboard> storyboard);

}  // namespace ui
