#pragma once

#include <string>
#include <vector>

namespace services {

// Which client library was offered which incoming URL, in order, whether it acted on it or
// not. Tests and the simulator read it to see how the application routes its URLs.
class OfferedUrls {
  public:
    struct Offer {
        std::string library;  // "alipay", "qq" or "wechat"
        std::string url;
        bool operator==(const Offer&) const = default;
    };

    static OfferedUrls& shared();
    static void resetShared();

    void record(std::string library, std::string url);
    const std::vector<Offer>& offers() const { return offers_; }

  private:
    std::vector<Offer> offers_;
};

}  // namespace services
