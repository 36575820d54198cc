#pragma once

// Everything the stand-in server remembers between calls. Handlers run one at a time (the
// server serialises them), so the state needs no locking of its own.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devserver/AddressBook.h"
#include "devserver/CatalogueState.h"
#include "devserver/CommentBook.h"
#include "devserver/FindBoard.h"
#include "devserver/MovieSchedule.h"
#include "devserver/OrderBook.h"
#include "devserver/PlayBook.h"
#include "devserver/SeatBook.h"
#include "devserver/SignInGuard.h"
#include "devserver/User.h"
#include "devserver/VenueList.h"
#include "devserver/VerificationCodes.h"

namespace devserver {

class ServerState {
  public:
    // "http://<host>:<port>/dovrel/web/": where avatars and pages given as paths are served.
    void setWebBaseAddress(std::string address) { webBaseAddress_ = std::move(address); }
    const std::string& webBaseAddress() const { return webBaseAddress_; }

    // The file of the key the payment providers sign their notices with, read at each notice.
    void setPayNoticeKeyFile(std::filesystem::path file) { payNoticeKeyFile_ = std::move(file); }
    const std::filesystem::path& payNoticeKeyFile() const { return payNoticeKeyFile_; }

    // Users
    void addUser(User user);
    const std::vector<User>& users() const { return users_; }
    // By user name or mobile number; an empty text matches nobody.
    const User* findUserByLogin(const std::string& uid) const;
    const User* findUserByQQ(const std::string& qqId) const;
    const User* findUserByWeChat(const std::string& wxId) const;
    // By bound mobile number only; an empty text matches nobody.
    User* findUserByMobile(const std::string& mobile);
    User* findUserById(int id);
    // A new user with the next free id; returns that id.
    int registerUser(User user);

    // Uploaded avatars: stored under a new name each time, replacing the user's last upload;
    // the address they are served at.
    std::string storeUpload(int userId, std::string bytes);
    // The bytes of an upload by its name ("<user>-<n>.jpg"); none when unknown.
    const std::string* upload(const std::string& name) const;

    // Feedback texts as sent, with their user.
    void addFeedback(int userId, std::string text) {
        feedback_.emplace_back(userId, std::move(text));
    }
    const std::vector<std::pair<int, std::string>>& feedback() const { return feedback_; }

    // SMS verification codes sent to mobile numbers.
    VerificationCodes& vcodes() { return vcodes_; }
    const VerificationCodes& vcodes() const { return vcodes_; }

    // Wrong passwords per account, and the accounts they hold.
    SignInGuard& signIns() { return signIns_; }

    // User keys: a new random key per sign-in; earlier keys of the user stay valid until the
    // password changes.
    std::string issueKey(int userId);
    // Ends every key of the user but `keep` (none kept when empty).
    void endKeys(int userId, const std::string& keep = {});
    // The key's user, or none for an unknown or empty key.
    const User* userForKey(const std::string& key) const;

    // The profile record of "me".
    nlohmann::json profileRecord(const User& user) const;

    // The catalogue and the users' favourites.
    CatalogueState& catalogue() { return catalogue_; }
    const CatalogueState& catalogue() const { return catalogue_; }
    // Delivery addresses and areas.
    AddressBook& addresses() { return addresses_; }
    // Venues of the samples (data/venues.json).
    VenueList& venues() { return venues_; }
    const VenueList& venues() const { return venues_; }

    // The Find feed: banners, articles, likes.
    FindBoard& find() { return find_; }
    const FindBoard& find() const { return find_; }

    // Comments on Find articles and catalogue items.
    CommentBook& comments() { return comments_; }
    const CommentBook& comments() const { return comments_; }
    // Orders and coupons.
    OrderBook& orders() { return orders_; }
    const OrderBook& orders() const { return orders_; }
    // The cinema programme: venues' movies, dates and showings.
    MovieSchedule& schedule() { return schedule_; }
    const MovieSchedule& schedule() const { return schedule_; }

    // The showings' halls and their seats.
    SeatBook& seats() { return seats_; }

    // The performances' plans and their stock.
    PlayBook& plays() { return plays_; }

  private:
    const User* findUser(int id) const;

    std::string webBaseAddress_;
    std::filesystem::path payNoticeKeyFile_;
    std::vector<User> users_;
    std::map<std::string, int> keys_;
    CatalogueState catalogue_;
    VerificationCodes vcodes_;
    SignInGuard signIns_;
    std::map<std::string, std::string> uploads_;
    std::map<int, std::string> uploadOfUser_;  // user id -> the name of their upload
    int uploadCount_ = 0;
    std::vector<std::pair<int, std::string>> feedback_;
    AddressBook addresses_;
    VenueList venues_;
    CommentBook comments_;
    FindBoard find_;
    OrderBook orders_;
    SeatBook seats_;
    PlayBook plays_;
    MovieSchedule schedule_;
};

}  // namespace devserver
