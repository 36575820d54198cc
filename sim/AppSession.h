#pragma once

#include <memory>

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

  private:
    std::shared_ptr<AppDelegate> delegate_;
};

}  // namespace sim
