#include "devserver/methods/AccountMethods.h"

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/ServerState.h"

namespace devserver {

namespace {

nlohmann::json login(const Call& call, ServerState& state) {
    const std::string& uid = call.require("uid");
    const std::string& pwd = call.require("pwd");
    const User* user = state.findUserByLogin(uid);
    // One message for an unknown user and a wrong password: the answer tells nobody which
    // names exist.
    if (!user || user->pwdDigest.empty() || user->pwdDigest != pwd) {
        throw CallFailure(kStatusFailed, "用户名或密码错误");
    }
    return envelope::ok(state.issueKey(user->id), "登录成功");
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
