/*
 * Reads the server address and the settings-backed values from the shared Settings on every call,
 * so a changed setting takes effect on the next call. Only the QQ permission list is built once.
 */
#include "common/ComDefine.h"

#include "platform/foundation/Settings.h"

namespace def {

namespace {
std::string origin() {
    auto& s = foundation::Settings::shared();
    return "http://" + s.host(kSettingServerHost, kServerHost) + ":" +
           std::to_string(s.port(kSettingServerPort, kServerPort));
}
}  // namespace

const std::vector<std::string>& qqPermissions() {
    static const std::vector<std::string> permissions{"get_info", "get_user_info",
                                                      "get_simple_userinfo"};
    return permissions;
}

std::string serverBaseAddress() {
    return origin() + kServerPath;
}

std::string webBaseAddress() {
    return origin() + kWebPath;
}

std::string pwdDigestSuffix() {
    return foundation::Settings::shared().get(kSettingPwdDigestSuffix, kDefaultPwdDigestSuffix);
}

std::string weChatPayKey() {
    return foundation::Settings::shared().get(kSettingWeChatPayKey, kDefaultWeChatPayKey);
}

std::string weChatPartnerId() {
    return foundation::Settings::shared().get(kSettingWeChatPartnerId, kDefaultWeChatPartnerId);
}

}  // namespace def
