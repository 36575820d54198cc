/*
 * Serves the SMS code methods and the account changes a code proves. Numbers must be exactly 11
 * digits. send_vcode enforces the resend wait, issues a code and writes it to the log. requireCode
 * turns the code store's check result into a failure. Register, reset and number change check
 * every other condition first, then the code, and consume a code only after it has passed. A
 * consumed code cannot prove a second change.
 */
#include "devserver/methods/VCodeMethods.h"

#include <fmt/format.h>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/LogValue.h"
#include "devserver/MethodTable.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"
#include "platform/foundation/Log.h"

namespace devserver {

namespace {

using Check = VerificationCodes::Check;

// Exactly eleven ASCII digits; a leading "+", spaces or dashes fail.
bool isMobile(const std::string& text) {
    return text.size() == 11 && text.find_first_not_of("0123456789") == std::string::npos;
}

// Fails the call unless the code is the number's current one; a wrong code counts against it.
void requireCode(ServerState& state, const std::string& mobile, const std::string& code) {
    // A Wrong result also counts as a try in the store, and TooManyTries is logged before the call
    // fails.
    switch (state.vcodes().check(mobile, code)) {
        case Check::Ok:
            return;
        case Check::None:
            throw CallFailure(kStatusFailed, "请先获取验证码");
        case Check::Wrong:
            throw CallFailure(kStatusFailed, "验证码错误");
        case Check::Expired:
            throw CallFailure(kStatusFailed, "验证码已过期，请重新获取");
        case Check::TooManyTries:
            foundation::logLine(fmt::format(
                "devserver refused the code of {}: too many wrong tries", logValue(mobile)));
            throw CallFailure(kStatusFailed, "验证码错误次数过多，请重新获取");
    }
}

const std::string& requireMobile(const Call& call, const char* key) {
    const std::string& mobile = call.require(key);
    if (!isMobile(mobile))
        throw CallFailure(kStatusFailed, "手机号码格式不正确");
    return mobile;
}

// The digest the application sends; never a password.
const std::string& requireDigest(const Call& call) {
    const std::string& pwd = call.require("pwd");
    if (pwd.empty())
        throw CallFailure(kStatusFailed, "请输入密码");
    return pwd;
}

nlohmann::json sendVCode(const Call& call, ServerState& state) {
    const std::string& mobile = requireMobile(call, "mobile");
    // Registration names itself; the other flows (recovery, number change) send to any number,
    // and their own steps judge it.
    if (call.param("reg") == "1" && state.findUserByMobile(mobile))
        throw CallFailure(kStatusFailed, "该手机号已注册");
    // A positive wait is the number of seconds left before this number may get another code.
    if (const auto wait = state.vcodes().resendWait(mobile); wait > 0) {
        foundation::logLine(fmt::format("devserver refused send_vcode to {}: {} s before a resend",
                                        logValue(mobile), wait));
        throw CallFailure(kStatusFailed, fmt::format("验证码发送过于频繁，请{}秒后再试", wait));
    }
    // The issued code is written to the log line, which is where it can be read.
    const std::string& code = state.vcodes().issue(mobile);
    foundation::logLine(fmt::format("devserver SMS to {}: 验证码 {}", logValue(mobile), code));
    return envelope::ok("", "发送验证码成功");
}

nlohmann::json verifyVCode(const Call& call, ServerState& state) {
    const std::string& mobile = requireMobile(call, "mobile");
    requireCode(state, mobile, call.require("vcode"));
    return envelope::ok();
}

nlohmann::json registerUser(const Call& call, ServerState& state) {
    const std::string& mobile = requireMobile(call, "mobile");
    const std::string& vcode = call.require("vcode");
    const std::string& pwd = requireDigest(call);
    // An existing account is refused before the code is checked, so that failure leaves the code's
    // tries untouched.
    if (state.findUserByMobile(mobile))
        throw CallFailure(kStatusFailed, "该手机号已注册");
    requireCode(state, mobile, vcode);
    state.vcodes().consume(mobile);
    User user;
    user.mobile = mobile;
    user.pwdDigest = pwd;
    // The default nickname is the prefix plus the last four digits: 13800001234 gives "用户1234".
    user.nickname = "用户" + mobile.substr(mobile.size() - 4);
    state.registerUser(std::move(user));
    return envelope::ok("", "注册成功");
}

nlohmann::json resetPassword(const Call& call, ServerState& state) {
    const std::string& mobile = requireMobile(call, "mobile");
    const std::string& vcode = call.require("vcode");
    const std::string& pwd = requireDigest(call);
    // An unknown number fails before its code is checked.
    User* user = state.findUserByMobile(mobile);
    if (!user)
        throw CallFailure(kStatusFailed, "该手机号未注册");
    requireCode(state, mobile, vcode);
    state.vcodes().consume(mobile);
    user->pwdDigest = pwd;
    // The code proved the number: a hold from wrong passwords ends with the old password.
    state.signIns().clear(passwordAccount(*user));
    // Whoever signed in with the old password is out; the user signs in again.
    state.endKeys(user->id);
    return envelope::ok("", "密码已重置");
}

nlohmann::json updateMobile(const Call& call, ServerState& state) {
    const int userId = requireUser(call, state).id;
    const std::string& mobile = requireMobile(call, "mobile");
    const std::string& vcode = call.require("vcode");
    const std::string& omobile = requireMobile(call, "omobile");
    const std::string& ovcode = call.require("ovcode");
    // Dereferenced unchecked; requireUser has just found this id.
    User* user = state.findUserById(userId);
    // A user without a number proves the one being bound twice.
    if (!user->mobile.empty() && user->mobile != omobile)
        throw CallFailure(kStatusFailed, "原手机号不正确");
    // Both codes must pass before either is consumed, so a failure on the new number leaves the
    // old number's code usable.
    requireCode(state, omobile, ovcode);
    requireCode(state, mobile, vcode);
    // The number may already be this user's own; only another account holding it fails.
    if (const User* other = state.findUserByMobile(mobile); other && other->id != userId)
        throw CallFailure(kStatusFailed, "该手机号已被其他账号绑定");
    state.vcodes().consume(omobile);
    state.vcodes().consume(mobile);
    user->mobile = mobile;
    return envelope::ok("", "绑定成功");
}

}  // namespace

void addVCodeMethods(MethodTable& table) {
    table.add("send_vcode", sendVCode);
    table.add("verify_vcode", verifyVCode);
    table.add("register", registerUser);
    table.add("reset_password", resetPassword);
    table.add("update_mobile", updateMobile);
}

}  // namespace devserver
