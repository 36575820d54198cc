/*
 * Handles the profile methods, each of which changes the signed-in user's own record. Every method
 * checks the sign-in through requireUser, then fetches a mutable User by the same id. The password
 * change goes through the same try counting as a sign-in. It then ends the user's other keys while
 * keeping the caller's. Picture uploads are size-checked and must begin like a JPEG before the
 * state stores them. The QQ and WeChat binds refuse an identity that already belongs to another
 * user.
 */
#include "devserver/methods/ProfileMethods.h"

#include <cstddef>

#include "devserver/Call.h"
#include "devserver/Envelope.h"
#include "devserver/MethodTable.h"
#include "devserver/ServerState.h"
#include "devserver/methods/AccountMethods.h"

namespace devserver {

namespace {

// The application sends a JPEG of at most 300 by 300 pixels (270 KB of raw colour), so an
// avatar is never near this.
constexpr std::size_t kMaxAvatarBytes = 1024 * 1024;

// The signed-in user, to change.
User& requireUserToChange(const Call& call, ServerState& state) {
    // requireUser yields a const record, so the same id is looked up again for a writable one. The
    // result is dereferenced unchecked, relying on requireUser having just found that id.
    return *state.findUserById(requireUser(call, state).id);
}

nlohmann::json updateSexual(const Call& call, ServerState& state) {
    User& user = requireUserToChange(call, state);
    const std::string& sexual = call.require("sexual");
    // Only the exact strings "1" and "2" are accepted; anything else, "01" included, fails.
    if (sexual != "1" && sexual != "2")
        throw CallFailure(kStatusFailed, "性别不正确");
    user.sexual = sexual == "1" ? 1 : 2;
    return envelope::ok("", "修改成功");
}

nlohmann::json updateNickname(const Call& call, ServerState& state) {
    User& user = requireUserToChange(call, state);
    const std::string& nickname = call.require("nickname");
    // Only emptiness is refused; length and content are stored as sent.
    if (nickname.empty())
        throw CallFailure(kStatusFailed, "昵称不能为空");
    user.nickname = nickname;
    return envelope::ok("", "修改成功");
}

nlohmann::json updatePassword(const Call& call, ServerState& state) {
    User& user = requireUserToChange(call, state);
    const std::string& pwd = call.require("pwd");
    const std::string& opwd = call.require("opwd");
    // The old password is a password try like a sign-in's: a key alone must not find it.
    const std::string account = passwordAccount(user);
    // The try limit is checked before the comparison, so a held account fails even with the right
    // old password.
    requirePasswordTries(call, state, account);
    // An empty stored digest never matches, so a user without a password cannot change it here. A
    // mismatch goes to failPassword with the same account key.
    if (user.pwdDigest.empty() || user.pwdDigest != opwd)
        failPassword(call, state, account, "原密码错误");
    if (pwd.empty())
        throw CallFailure(kStatusFailed, "请输入新密码");
    // The tries counted against the old password are cleared before the new digest takes its
    // place.
    state.signIns().clear(account);
    user.pwdDigest = pwd;
    // Sign-ins made elsewhere with the old password end; this one goes on.
    state.endKeys(user.id, call.require("key"));
    return envelope::ok("", "修改密码成功");
}

// The raw body is the new picture, a JPEG; each upload gets an address of its own.
nlohmann::json updateIcon(const Call& call, ServerState& state) {
    User& user = requireUserToChange(call, state);
    const std::string& jpeg = call.body();
    // The size cap is checked first, so an oversized body is refused before its bytes are looked
    // at.
    if (jpeg.size() > kMaxAvatarBytes)
        throw CallFailure(kStatusFailed, "头像图片过大");
    // A JPEG starts with the bytes FF D8. A body shorter than 4 bytes is refused as well.
    if (jpeg.size() < 4 || static_cast<unsigned char>(jpeg[0]) != 0xFF ||
        static_cast<unsigned char>(jpeg[1]) != 0xD8)
        throw CallFailure(kStatusFailed, "头像格式不正确");
    // The stored upload's address becomes the avatar and is also returned as the reply's data.
    user.avatar = state.storeUpload(user.id, jpeg);
    return envelope::ok(user.avatar, "修改成功");
}

nlohmann::json qqAppBind(const Call& call, ServerState& state) {
    User& user = requireUserToChange(call, state);
    // An empty identity means the token was not recognised.
    const std::string qqId = identityOf(call.require("access_token"));
    if (qqId.empty())
        throw CallFailure(kStatusFailed, "QQ授权失败");
    // Binding an identity this user already holds passes. Any earlier QQ identity on the user is
    // replaced.
    if (const User* other = state.findUserByQQ(qqId); other && other->id != user.id)
        throw CallFailure(kStatusFailed, "该QQ已绑定其他账号");
    user.qqId = qqId;
    return envelope::ok("", "绑定成功");
}

nlohmann::json weChatAppBind(const Call& call, ServerState& state) {
    User& user = requireUserToChange(call, state);
    const std::string wxId = identityOf(call.require("code"));
    if (wxId.empty())
        throw CallFailure(kStatusFailed, "微信授权失败");
    if (const User* other = state.findUserByWeChat(wxId); other && other->id != user.id)
        throw CallFailure(kStatusFailed, "该微信已绑定其他账号");
    user.wxId = wxId;
    return envelope::ok("", "绑定成功");
}

nlohmann::json commentFeedback(const Call& call, ServerState& state) {
    // A read-only lookup is enough here because the feedback is stored apart from the user record.
    const User& user = requireUser(call, state);
    const std::string& msg = call.require("msg");
    if (msg.empty())
        throw CallFailure(kStatusFailed, "反馈内容不能为空");
    state.addFeedback(user.id, msg);
    return envelope::ok("", "发布成功");
}

}  // namespace

void addProfileMethods(MethodTable& table) {
    table.add("update_sexual", updateSexual);
    table.add("update_nickname", updateNickname);
    table.add("update_password", updatePassword);
    table.add("update_icon", updateIcon);
    table.add("qq_app_bind", qqAppBind);
    table.add("wechat_app_bind", weChatAppBind);
    table.add("comment_feedback", commentFeedback);
}

}  // namespace devserver
