#pragma once

#include <memory>
#include <string>

#include "platform/services/map/GeneralDelegate.h"

namespace services::map {

// The map component's manager: started once with the application's key. After a successful
// start the general delegate hears the network state from the run loop.
class Manager : public std::enable_shared_from_this<Manager> {
  public:
    static std::shared_ptr<Manager> create();

    // False when the key is empty or not made of letters and digits, or when already started.
    bool start(const std::string& key, std::weak_ptr<GeneralDelegate> delegate);
    bool isStarted() const { return started_; }
    const std::string& key() const { return key_; }
    std::shared_ptr<GeneralDelegate> delegate() const { return delegate_.lock(); }

    // The manager started last, while it lives (tests and the simulator observe the launch).
    static std::shared_ptr<Manager> lastStarted();
    // The network state the component will report (0 by default; tests and the simulator).
    static void setNetworkState(int code);
    static int networkState();
    static void reset();  // no manager started, network state 0 (tests)

  private:
    Manager() = default;

    bool started_ = false;
    std::string key_;
    std::weak_ptr<GeneralDelegate> delegate_;
};

}  // namespace services::map
