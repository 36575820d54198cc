#include "common/ComObj.h"

#include "common/ComCheck.h"
#include "common/ComDefine.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr const char* kUserIdKey = "userId";
constexpr const char* kUserPwdKey = "userPwd";
constexpr const char* kUserKeyKey = "userKey";

std::unique_ptr<ComObj>& shared() {
    static std::unique_ptr<ComObj> object;
    return object;
}

std::optional<std::string> stored(const char* key) {
    return foundation::UserDefaults::standard().stringForKey(key);
}

void store(const char* key, const std::optional<std::string>& value) {
    auto& defaults = foundation::UserDefaults::standard();
    if (value && !value->empty())
        defaults.setString(key, *value);
    else
        defaults.removeObjectForKey(key);
}

}  // namespace

ComObj::ComObj() : reqObj(net::HttpClient::create(def::serverBaseAddress())) {
    // The server labels some JSON answers with other types.
    auto& parser = reqObj->responseParser();
    auto types = parser.acceptableContentTypes();
    types.insert("text/html");
    types.insert("text/plain");
    types.insert("application/xml");
    parser.setAcceptableContentTypes(types);
    // Orders, payments, comments and addresses are made by GET calls too: none may reach the
    // server twice because a kept-alive connection dropped.
    reqObj->setSendsEveryRequestOnce(true);
}

std::optional<std::string> ComObj::userId() const {
    return stored(kUserIdKey);
}

void ComObj::setUserId(const std::optional<std::string>& value) {
    store(kUserIdKey, value);
}

std::optional<std::string> ComObj::userPwd() const {
    return stored(kUserPwdKey);
}

void ComObj::setUserPwd(const std::optional<std::string>&) {
    store(kUserPwdKey, std::nullopt);
}

// A key of blanks only is no key: never stored, and one kept by an older version reads as none.
std::optional<std::string> ComObj::userKey() const {
    auto key = stored(kUserKeyKey);
    if (key && isBlankStr(*key))
        return std::nullopt;
    return key;
}

void ComObj::setUserKey(const std::optional<std::string>& value) {
    store(kUserKeyKey, value && !isBlankStr(*value) ? value : std::nullopt);
}

bool ComObj::isLogin() const {
    auto key = userKey();
    return key && !key->empty();
}

ComObj* getComObj() {
    if (!shared())
        shared() = std::make_unique<ComObj>();
    return shared().get();
}

void resetComObj() {
    shared().reset();
}
