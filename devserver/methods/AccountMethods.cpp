#include "devserver/methods/AccountMethods.h"

#include <fmt/format.h>

#include <cstddef>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/LogValue.h"
#include "devserver/MethodTable.h"
#include "devserver/ServerState.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Utf8.h"

namespace devserver {

namespace {

// One message for an unknown user and a wrong password: the answer tells nobody which names
// exist.
constexpr const char* kWrongNameOrPassword = "用户名或密码错误";
// No account's name is longer: a longer one names nobody.
constexpr std::size_t kMaxLoginName = 64;
// No character takes more bytes in UTF-8.
constexpr std::size_t kMaxCharacterBytes = 4;

// Whether the text could be an account's name: at most kMaxLoginName characters of
// well-formed UTF-8. Bytes and form are judged first, since bytes that are no characters
// (stray continuation bytes) would count as none.
bool mayNameAnAccount(const std::string& text) {
    if (text.size() > kMaxLoginName * kMaxCharacterBytes || !foundation::isValidUtf8(text))
        return false;
    std::size_t characters = 0;
    for (char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters <= kMaxLoginName;
}

nlohmann::json login(const Call& call, ServerState& state) {
    const std::string& uid = call.require("uid");
    const std::string& pwd = call.require("pwd");
    const User* user = state.findUserByLogin(uid);
    // Refused as a wrong name before it is counted: made-up names of any size or bytes are not
    // kept.
    if (!user && !mayNameAnAccount(uid))
        throw CallFailure(kStatusFailed, kWrongNameOrPassword);
    // Unknown names are counted and held as accounts are.
    const std::string account = user ? passwordAccount(*user) : "name:" + uid;
    requirePasswordTries(call, state, account);
    if (!user || user->pwdDigest.empty() || user->pwdDigest != pwd) {
        failPassword(call, state, account, kWrongNameOrPassword);
    }
    state.signIns().clear(account);
    return envelope::ok(state.issueKey(user->id), "登录成功");
}

[[noreturn]] void refuseHeld(const Call& call, const std::string& account, std::int64_t seconds) {
    foundation::logLine(fmt::format("devserver refused {} for {}: too many wrong passwords, {} s",
                                    call.method(), logValue(account), seconds));
    throw CallFailure(kStatusFailed,
                      fmt::format("密码错误次数过多，请{}分钟后再试", (seconds + 59) / 60));
}

nlohmann::json qqAppLogin(const Call& call, ServerState& state) {
    const User* user = state.findUserByQQ(identityOf(call.require("access_token")));
    if (!user)
        throw CallFailure(kStatusFailed, "QQ登录失败");
    return envelope::ok(state.issueKey(user->id), "登录成功");
}

nlohmann::json weChatAppLogin(const Call& call, ServerState& state) {
    const User* user = state.findUserByWeChat(identityOf(call.require("code")));
    if (!user)
        throw CallFailure(kStatusFailed, "微信登录失败");
    return envelope::ok(state.issueKey(user->id), "登录成功");
}

nlohmann::json me(const Call& call, ServerState& state) {
    return envelope::ok(state.profileRecord(requireUser(call, state)));
}

}  // namespace

std::string identityOf(const std::string& token) {
    return token.substr(0, token.find(':'));
}

std::string passwordAccount(const User& user) {
    return "user:" + std::to_string(user.id);
}

void requirePasswordTries(const Call& call, ServerState& state, const std::string& account) {
    if (const auto held = state.signIns().heldFor(account); held > 0)
        refuseHeld(call, account, held);
}

void failPassword(const Call& call, ServerState& state, const std::string& account,
                  const std::string& wrongMsg) {
    state.signIns().failed(account);
    if (const auto held = state.signIns().heldFor(account); held > 0)
        refuseHeld(call, account, held);
    throw CallFailure(kStatusFailed, wrongMsg);
}

const User& requireUser(const Call& call, const ServerState& state) {
    const User* user = state.userForKey(call.param("key").value_or(""));
    if (!user)
        throw CallFailure(kStatusBadKey, "登录已失效，请重新登录");
    return *user;
}

void addAccountMethods(MethodTable& table) {
    table.add("login", login);
    table.add("qq_app_login", qqAppLogin);
    table.add("wechat_app_login", weChatAppLogin);
    table.add("me", me);
}

}  // namespace devserver
