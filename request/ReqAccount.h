/*
 * Declares the account request classes. Each line gives the class, the server method and the
 * parameter keys in the order they are sent. Unset fields are left out. The values of key, pwd,
 * opwd, access_token, code, vcode and ovcode are masked in ReqBase's call log.
 */
#pragma once

// Sign-in, registration and the account.

#include "request/ReqDefine.h"

// The key names become both the m_ fields and the sent keys, so renaming one changes what the
// server receives.
DOVREL_REQUEST(ReqLogin, "login", uid, pwd);
DOVREL_REQUEST(ReqQQAppLogin, "qq_app_login", access_token);
DOVREL_REQUEST(ReqWeChatAppLogin, "wechat_app_login", code);
DOVREL_REQUEST(ReqQQAppBind, "qq_app_bind", key, access_token);
DOVREL_REQUEST(ReqWeChatAppBind, "wechat_app_bind", key, code);
// Most account calls carry the user key as key; login, registration and code requests do not.
DOVREL_REQUEST(ReqMe, "me", key);
DOVREL_REQUEST(ReqSendVCode, "send_vcode", mobile, reg);
DOVREL_REQUEST(ReqVerifyVCode, "verify_vcode", mobile, vcode);
DOVREL_REQUEST(ReqRegister, "register", mobile, vcode, pwd, model);
DOVREL_REQUEST(ReqResetPassword, "reset_password", mobile, vcode, pwd);
DOVREL_REQUEST(ReqUpdatePassword, "update_password", key, pwd, opwd);
DOVREL_REQUEST(ReqUpdateMobile, "update_mobile", key, mobile, vcode, omobile, ovcode);
DOVREL_REQUEST(ReqUpdateNickname, "update_nickname", key, nickname);
DOVREL_REQUEST(ReqUpdateSexual, "update_sexual", key, sexual);
DOVREL_REQUEST(ReqUpdateIcon, "update_icon", key);
DOVREL_REQUEST(ReqFeedBack, "comment_feedback", key, msg);
DOVREL_REQUEST(ReqMyFav, "myfav", key);
