#pragma once

// The application's one shared state object: the HTTP client of the application server, the
// sign-in values kept in the user defaults, the signed-in profile, the controllers other screens
// must reach, and the selections one screen hands to the next.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"

class MainNavVC;
class MainTabVC;
class LoginNavVC;
class MyAccountVC;
class MyAddressDetailVC;
namespace services::wechat {
class ResponseReceiver;
}

class ComObj {
  public:
    ComObj();

    std::shared_ptr<net::HttpClient> reqObj;

    // Kept in the user defaults, not here; none or empty removes the entry.
    std::optional<std::string> userId() const;
    void setUserId(const std::optional<std::string>& value);
    // No password is ever stored: setting one only clears what an older version kept.
    std::optional<std::string> userPwd() const;
    void setUserPwd(const std::optional<std::string>& value);
    // A key of blanks only (isBlankStr) counts as none, stored or given.
    std::optional<std::string> userKey() const;
    void setUserKey(const std::optional<std::string>& value);

    nlohmann::json userInfo;  // profile record; null is none

    std::weak_ptr<MainNavVC> mainNavVC;
    std::weak_ptr<MainTabVC> mainTabVC;
    std::weak_ptr<LoginNavVC> loginNavVC;
    std::weak_ptr<MyAccountVC> accountVC;
    std::weak_ptr<MyAddressDetailVC> addressEditVC;

    std::function<void(bool)> loginCallBack;
    std::weak_ptr<services::wechat::ResponseReceiver> wxDelegate;

    // Current selections; null (or an empty pointer) is none.
    std::shared_ptr<nlohmann::json> curFind;  // shared with the Find list's row
    nlohmann::json curBanner;
    nlohmann::json curContent;
    nlohmann::json curMovie;
    nlohmann::json curCinema;
    std::optional<std::string> curMovieDate;
    nlohmann::json curMoviePerf;
    nlohmann::json curMovieTickAry;
    nlohmann::json curOrderInfo;
    nlohmann::json curOrderMetaInfo;
    nlohmann::json curAddress;
    nlohmann::json curETicket;

    bool updatedFindFavourite = false;
    bool updatedFindComment = false;
    bool updatedAccount = false;

    // A user key of at least one character is stored.
    bool isLogin() const;
};

// The one shared state object, made on first use.
ComObj* getComObj();
// A fresh object at the next getComObj() (tests).
void resetComObj();
