#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/qq/NewsObject.h"

namespace services::qq {

// Plays the QQ application: keeps what this application asked of it and, when a test or the
// simulator answers for the user, opens the answer as a URL of the scheme "tencent<app id>"
// into this application (through the shared OpenUrlSink, from the run loop). An answer goes to
// the latest unanswered request of its kind; with none it returns false.
class Peer {
  public:
    struct Authorization {
        std::string appId;
        std::vector<std::string> permissions;
        std::string state;  // handed back with the answer, whatever it is
    };
    struct Share {
        std::string appId;
        NewsObject news;  // as it was when sent
        bool toZone = false;
    };

    bool isInstalled() const { return installed_; }
    void setInstalled(bool installed) { installed_ = installed; }

    const std::vector<Authorization>& authorizations() const { return authorizations_; }
    const std::vector<Share>& shares() const { return shares_; }

    // The user's answers.
    bool approveAuthorization(const std::string& accessToken);
    bool refuseAuthorization();
    bool cancelAuthorization();
    bool succeedShare();
    bool failShare();

    // The library hands the requests over here.
    void receive(Authorization authorization);
    void receive(Share share);

  private:
    bool answerAuthorization(const std::string& result, const std::string& accessToken);
    bool answerShare(int result);

    bool installed_ = true;
    std::vector<Authorization> authorizations_;
    std::vector<Share> shares_;
    std::optional<std::size_t> pendingAuth_;
    std::optional<std::size_t> pendingShare_;
};

}  // namespace services::qq
