#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace services {

// Which client library was offered which incoming URL, in order, whether it acted on it or
// not. Tests and the simulator read it to see how the application routes its URLs. Only the
// latest offers are kept: the URLs carry codes and tokens, and a stream of calls must not grow it.
class OfferedUrls {
  public:
    struct Offer {
        std::string library;  // "alipay", "qq" or "wechat"
        std::string url;
        bool operator==(const Offer&) const = default;
    };

    static constexpr std::size_t kLimit = 32;

    static OfferedUrls& shared();
    static void resetShared();

    void record(std::string library, std::string url);
    // The latest kLimit offers, oldest first.
    const std::vector<Offer>& offers() const { return offers_; }

  private:
    std::vector<Offer> offers_;
};

}  // namespace services
