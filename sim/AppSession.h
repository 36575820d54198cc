#pragma once

#include <memory>
#include <optional>
#include <string>

class AppDelegate;

namespace sim {

struct LaunchOptions;

// The application launched as main launches it, on the device the options describe (stored
// data folder, settings, server address, clock); torn down in order when the session ends.
class AppSession {
  public:
    explicit AppSession(const LaunchOptions& options);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    void launch();
    // Whether the application waits for its server.
    static bool networkBusy();
    // The last SMS code the stand-in server sent to the number (its stand-in-only inbox).
    static std::optional<std::string> lastSmsCode(const std::string& mobile);

  private:
    std::shared_ptr<AppDelegate> delegate_;
};

}  // namespace sim
