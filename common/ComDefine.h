#pragma once

// The application's compiled-in constants, in one place. Values that must not be compiled in
// (secrets) and the addresses that tests and the simulator point elsewhere are read from the
// settings file, with the compiled-in value as the default.

#include <string>
#include <vector>

namespace def {

// Application server: http://<host>:11227/dovrel/servapi/
inline constexpr const char* kServerHost = "127.0.0.1";
inline constexpr int kServerPort = 11227;
inline constexpr const char* kServerPath = "/dovrel/servapi/";

// Brand web pages (photo wall, about, service rules, download), served beside the server.
inline constexpr const char* kWebPath = "/dovrel/web/";

// Client-library identifiers: not secrets.
inline constexpr const char* kWeChatAppId = "wx7d1c5e0b93a2f846";
inline constexpr const char* kWeChatAppDescription = "Dovrel";
inline constexpr const char* kQQAppId = "1105207743";
// What the sign-in and binding screens ask of a QQ user.
const std::vector<std::string>& qqPermissions();
inline constexpr const char* kMapKey = "dvmap5c9e21a7";
inline constexpr const char* kURLScheme = "dovrelapp201512";

// Customer service, dialled from the "me" page.
inline constexpr const char* kServicePhone = "400-820-1227";

// Defaults of the settings-backed secrets (same values as the stand-in server uses).
inline constexpr const char* kDefaultPwdDigestSuffix = ":dovrel";
// The WeChat Pay merchant's partner identifier and signing key (32 upper-case hex digits).
inline constexpr const char* kDefaultWeChatPartnerId = "1318820401";
inline constexpr const char* kDefaultWeChatPayKey = "6D2F0B9A41C7E8355A0D3B7C9E1F4A62";

// Settings keys.
inline constexpr const char* kSettingServerHost = "serverHost";
inline constexpr const char* kSettingServerPort = "serverPort";
inline constexpr const char* kSettingPwdDigestSuffix = "pwdDigestSuffix";
inline constexpr const char* kSettingWeChatPayKey = "wechatPayKey";
inline constexpr const char* kSettingWeChatPartnerId = "wechatPartnerId";

// "http://<host>:<port>/dovrel/servapi/", host and port from the settings when given.
std::string serverBaseAddress();
// "http://<host>:<port>/dovrel/web/"
std::string webBaseAddress();
std::string pwdDigestSuffix();
std::string weChatPayKey();
std::string weChatPartnerId();

}  // namespace def
