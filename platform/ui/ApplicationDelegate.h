#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

namespace ui {

class Application;
class Window;

using LaunchOptions = std::map<std::string, std::string>;
using OpenURLOptions = std::map<std::string, std::string>;

// What the application tells its delegate. Every call has a default that does nothing.
class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;

    virtual bool didFinishLaunchingWithOptions(Application&, const LaunchOptions&) { return true; }
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void didBecomeActive(Application&) {}
    virtual void willTerminate(Application&) {}

    // The three entries by which another application opens a URL in this one.
    virtual bool openURL(Application&, const std::string& /*url*/, const OpenURLOptions&) {
        return false;
    }
    virtual bool openURL(Application&, const std::string& /*url*/,
                         const std::string& /*sourceApplication*/, const std::any& /*annotation*/) {
        return false;
    }
    virtual bool handleOpenURL(Application&, const std::string& /*url*/) { return false; }

    // The window the storyboard's launch fills in.
    const std::shared_ptr<Window>& window() const { return window_; }
    void setWindow(std::shared_ptr<Window> window) { window_ = std::move(window); }

  private:
    std::shared_ptr<Window> window_;
};

}  // namespace ui
