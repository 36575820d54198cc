#pragma once

// Changes to the signed-in user's account: "update_sexual", "update_nickname",
// "update_password", "update_icon", "qq_app_bind", "wechat_app_bind", "comment_feedback".

namespace devserver {

class MethodTable;

void addProfileMethods(MethodTable& table);

}  // namespace devserver
