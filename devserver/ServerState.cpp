/*
 * Keeps the server's users, sign-in keys and uploaded avatars in plain containers and answers
 * lookups over them by linear scan. Keys map to user ids, so userForKey resolves through findUser,
 * and profileRecord builds the client's record from a User. Pointers handed out by the find
 * methods point into the users vector and stop being valid when addUser or registerUser makes it
 * grow.
 */
#include "devserver/ServerState.h"

#include <algorithm>

#include "devserver/PasswordDigest.h"

namespace devserver {

void ServerState::addUser(User user) {
    users_.push_back(std::move(user));
}

// Scans in insertion order and returns the first user whose name or mobile equals the text; since
// the text is non-empty, a user's empty name or mobile never matches.
const User* ServerState::findUserByLogin(const std::string& uid) const {
    if (uid.empty())
        return nullptr;
    for (const auto& u : users_) {
        if (u.name == uid || u.mobile == uid)
            return &u;
    }
    return nullptr;
}

const User* ServerState::findUserByQQ(const std::string& qqId) const {
    if (qqId.empty())
        return nullptr;
    for (const auto& u : users_) {
        if (u.qqId == qqId)
            return &u;
    }
    return nullptr;
}

const User* ServerState::findUserByWeChat(const std::string& wxId) const {
    if (wxId.empty())
        return nullptr;
    for (const auto& u : users_) {
        if (u.wxId == wxId)
            return &u;
    }
    return nullptr;
}

User* ServerState::findUserByMobile(const std::string& mobile) {
    if (mobile.empty())
        return nullptr;
    for (auto& u : users_) {
        if (u.mobile == mobile)
            return &u;
    }
    return nullptr;
}

User* ServerState::findUserById(int id) {
    for (auto& u : users_) {
        if (u.id == id)
            return &u;
    }
    return nullptr;
}

// The new id is one above the largest in use, not the count: with ids 1, 4 and 2 the user gets 5;
// with no users, 1.
int ServerState::registerUser(User user) {
    int id = 0;
    for (const auto& u : users_)
        id = std::max(id, u.id);
    user.id = id + 1;
    users_.push_back(std::move(user));
    return id + 1;
}

std::string ServerState::storeUpload(int userId, std::string bytes) {
    // The counter is shared by all users, so names never repeat in a run: user 7's upload as the
    // third overall is "7-3.jpg".
    const std::string name = std::to_string(userId) + "-" + std::to_string(++uploadCount_) + ".jpg";
    // Only the avatar shown is kept: uploads would otherwise last the whole run.
    std::string& last = uploadOfUser_[userId];
    uploads_.erase(last);
    last = name;
    uploads_[name] = std::move(bytes);
    // Beside the web pages: "http://<host>:<port>/dovrel/upload/<name>".
    std::string origin = webBaseAddress_;
    if (auto at = origin.find("/dovrel/web/"); at != std::string::npos)
        origin.resize(at);
    return origin + "/dovrel/upload/" + name;
}

const std::string* ServerState::upload(const std::string& name) const {
    auto it = uploads_.find(name);
    return it == uploads_.end() ? nullptr : &it->second;
}

std::string ServerState::issueKey(int userId) {
    std::string key = randomHex32();
    keys_[key] = userId;
    return key;
}

void ServerState::endKeys(int userId, const std::string& keep) {
    std::erase_if(keys_, [&](const auto& entry) {
        return entry.second == userId && (keep.empty() || entry.first != keep);
    });
}

const User* ServerState::userForKey(const std::string& key) const {
    auto it = keys_.find(key);
    if (it == keys_.end())
        return nullptr;
    return findUser(it->second);
}

const User* ServerState::findUser(int id) const {
    for (const auto& u : users_) {
        if (u.id == id)
            return &u;
    }
    return nullptr;
}

nlohmann::json ServerState::profileRecord(const User& user) const {
    std::string img = user.avatar;
    if (!img.empty() && img.rfind("http://", 0) != 0 && img.rfind("https://", 0) != 0) {
        img = webBaseAddress_ + img;
    }
    return {{"img", img},
            {"name", user.nickname},
            {"level", user.level},
            {"mobile", user.mobile},
            {"sexual", user.sexual},
            {"wx", user.wxId.empty() ? 0 : 1},
            {"qq", user.qqId.empty() ? 0 : 1}};
}

}  // namespace devserver
