#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace services {

// The system's road from another application back into this one. The peers (the stand-ins of
// the other applications) open their answers here; the application connects the handler to its
// own open-URL entry. Delivery is always from the main run loop, never inside open().
class OpenUrlSink {
  public:
    using Handler = std::function<bool(const std::string& url)>;

    static OpenUrlSink& shared();
    static void resetShared();  // no handler, empty history; undelivered URLs are dropped (tests)

    void setHandler(Handler handler);
    bool hasHandler() const { return static_cast<bool>(handler_); }

    // Queues url for the application; with no handler at delivery time it goes nowhere.
    void open(const std::string& url);
    static constexpr std::size_t kHistoryLimit = 32;

    // The latest kHistoryLimit URLs opened, oldest first (tests and the simulator read it);
    // older ones are dropped, as they carry codes and tokens.
    const std::vector<std::string>& history() const { return history_; }

  private:
    void deliver(const std::string& url);

    Handler handler_;
    std::vector<std::string> history_;
};

}  // namespace services
