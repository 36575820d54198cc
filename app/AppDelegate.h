#pragma once

#include <memory>
#include <string>

#include "platform/services/map/GeneralDelegate.h"
#include "platform/ui/ApplicationDelegate.h"

// The application delegate: the launch steps, the open-URL road back from the WeChat, QQ and
// Alipay applications, and the map component's network state.
class AppDelegate : public ui::ApplicationDelegate,
                    public services::map::GeneralDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
  public:
    static std::shared_ptr<AppDelegate> create();

    bool didFinishLaunchingWithOptions(ui::Application& application,
                                       const ui::LaunchOptions& launchOptions) override;
    void willResignActive(ui::Application&) override {}
    void didEnterBackground(ui::Application&) override {}
    void willEnterForeground(ui::Application&) override {}
    void didBecomeActive(ui::Application&) override {}
    void willTerminate(ui::Application&) override {}

    // Every URL goes to Alipay, QQ and WeChat in that order; the answer is always YES.
    bool openURL(ui::Application& application, const std::string& url,
                 const ui::OpenURLOptions& options) override;
    bool openURL(ui::Application& application, const std::string& url,
                 const std::string& sourceApplication, const std::any& annotation) override;
    bool handleOpenURL(ui::Application& application, const std::string& url) override;

    void networkStateReported(int code) override;

  protected:
    AppDelegate() = default;

  private:
    void passOpenURL(const std::string& url, const std::string& alipayStandbyLine);
};
