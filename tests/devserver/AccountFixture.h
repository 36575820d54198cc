#pragma once

// The stand-in server with helpers for the account roads: the phone's SMS inbox, sign-in
// answers and "me".

#include <string>

#include "tests/devserver/DevServerFixture.h"

namespace devservertest {

inline constexpr const char* kDovrelMobile = "13800001227";

class AccountTest : public DevServerTest {
  protected:
    // The phone's inbox: the last code sent to the number, empty when none.
    std::string inbox(const std::string& mobile) {
        auto res = client->Get("/dovrel/devtools/sms", {{"mobile", mobile}}, httplib::Headers{});
        auto answer = json::parse(res ? res->body : "{}", nullptr, false);
        return answer.value("code", json()).is_string() ? answer["code"].get<std::string>() : "";
    }

    std::string sendCode(const std::string& mobile) {
        auto sent = get("send_vcode", {{"mobile", mobile}});
        EXPECT_EQ(sent["status"], 0) << sent.dump();
        return inbox(mobile);
    }

    json signInAnswer(const std::string& uid, const std::string& password) {
        return get("login", {{"uid", uid}, {"pwd", digest(password)}});
    }

    json me(const std::string& key) { return get("me", {{"key", key}}); }
};

}  // namespace devservertest
