/*
 * Exercises the in-process development server over HTTP: password, QQ and WeChat sign-in, profile
 * reads and changes, addresses, SMS codes, web pages, request logging, body parsing and connection
 * handling. Most tests use the DevServerTest fixture, so each test gets its own server on a free
 * port and talks to it through get, post and envelopeOf, which check the JSON envelope.
 * expectRefused runs tables of calls that must fail with a given status and message. The
 * DevServerSetup tests construct DevServer directly to check options and the errors bind reports,
 * and one test drives VerificationCodes with a clock it controls.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/PasswordDigest.h"
#include "devserver/VerificationCodes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Utf8.h"
#include "tests/devserver/DevServerFixture.h"

namespace {

using devserver::DevServer;
using devserver::DevServerOptions;
using nlohmann::json;

TEST_F(DevServerTest, PasswordSignInByNameOrMobileGivesAKey) {
    // Both the account name and its mobile number are accepted as uid; the same password digest is
    // checked for each.
    for (const std::string uid : {"dovrel", "13800001227"}) {
        auto answer = get("login", {{"uid", uid}, {"pwd", digest("dovrel123")}});
        EXPECT_EQ(answer["status"], 0) << uid;
        ASSERT_TRUE(answer["data"].is_string());
        // Only the key's length is pinned, not its characters.
        EXPECT_EQ(answer["data"].get<std::string>().size(), 32u);
    }
}

TEST_F(DevServerTest, SignInFailures) {
    // Every wrong-credential case gets the same -3 message whether the name, the password or the
    // digest suffix is wrong; only missing parameters give -4, naming the absent one.
    const char* refused = "用户名或密码错误";
    expectRefused({
        {"login", {{"uid", "dovrel"}, {"pwd", digest("wrong")}}, -3, refused},
        {"login", {{"uid", "dovrel"}, {"pwd", "dovrel123"}}, -3, refused},  // plain password
        // The right password digested with another suffix.
        {"login",
         {{"uid", "dovrel"}, {"pwd", devserver::passwordDigest("dovrel123", ":x")}},
         -3,
         refused},
        {"login", {{"uid", "nobody"}, {"pwd", digest("dovrel123")}}, -3, refused},
        // The guest has no mobile number: an empty name must not match it.
        {"login", {{"uid", ""}, {"pwd", digest("guest888")}}, -3, refused},
        // A user without a password cannot sign in with an empty digest.
        {"login", {{"uid", ""}, {"pwd", ""}}, -3, refused},
        {"login", {{"uid", "dovrel"}}, -4, "缺少参数：pwd"},
        {"login", {{"pwd", digest("dovrel123")}}, -4, "缺少参数：uid"},
    });
}

TEST_F(DevServerTest, MeAnswersTheProfileOfTheKey) {
    std::string key = signIn("dovrel", "dovrel123");
    auto answer = get("me", {{"key", key}});
    ASSERT_EQ(answer["status"], 0);
    const auto& data = answer["data"];
    EXPECT_EQ(data["name"], "小多");
    EXPECT_EQ(data["level"], 3);
    EXPECT_EQ(data["mobile"], "13800001227");
    EXPECT_EQ(data["sexual"], 1);
    EXPECT_EQ(data["qq"], 1);
    EXPECT_EQ(data["wx"], 1);
    // The address is built on the server's web base address, which carries the port chosen at
    // start, so it cannot be compared with a fixed string.
    EXPECT_EQ(data["img"], server->webBaseAddress() + "avatars/1.png");

    // The avatar is served where the record says.
    auto image = client->Get("/dovrel/web/avatars/1.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->status, 200);
    // A PNG file's bytes 1 to 3 spell "PNG", which is enough to show a real image is served.
    EXPECT_EQ(image->body.substr(1, 3), "PNG");
}

// Absent data comes back as empty strings and 0 flags, not as missing fields or null.
TEST_F(DevServerTest, ProfileOfAUserWithoutAvatarOrBindings) {
    auto data = get("me", {{"key", signIn("guest", "guest888")}})["data"];
    EXPECT_EQ(data["img"], "");
    EXPECT_EQ(data["mobile"], "");
    EXPECT_EQ(data["qq"], 0);
    EXPECT_EQ(data["wx"], 0);
}

TEST_F(DevServerTest, MeRejectsAMissingOrUnknownKey) {
    // A session is opened first so that the keys below are refused although some key exists.
    signIn("dovrel", "dovrel123");
    for (const httplib::Params& params :
         {httplib::Params{{"key", "0123456789abcdef0123456789abcdef"}},
          httplib::Params{{"key", ""}}, httplib::Params{}}) {
        auto answer = get("me", params);
        EXPECT_EQ(answer["status"], -2);
        EXPECT_FALSE(answer["msg"].get<std::string>().empty());
    }
}

// Keys belong to a sign-in, not to a user: two sign-ins of the same account give different keys,
// and both stay valid.
TEST_F(DevServerTest, EachSignInIssuesItsOwnKey) {
    std::string first = signIn("lina", "lina2015");
    std::string second = signIn("13900002015", "lina2015");
    EXPECT_NE(first, second);
    EXPECT_EQ(get("me", {{"key", first}})["data"]["name"], "丽娜爱看戏");
    EXPECT_EQ(get("me", {{"key", second}})["data"]["name"], "丽娜爱看戏");
}

TEST_F(DevServerTest, QQAndWeChatSignIn) {
    struct Case {
        const char* method;
        const char* param;
        const char* token;
        const char* nickname;  // nullptr: refused
    };
    // A recognised token may carry a ":" and extra text after it; a token with nothing before the
    // colon, an unknown token and an empty one are refused.
    const Case cases[] = {
        {"qq_app_login", "access_token", "qq10001", "小多"},
        {"qq_app_login", "access_token", "qq10002:17", "丽娜爱看戏"},
        {"qq_app_login", "access_token", "qq99999", nullptr},
        {"qq_app_login", "access_token", "", nullptr},
        {"qq_app_login", "access_token", ":qq10001", nullptr},
        {"wechat_app_login", "code", "wx10001", "小多"},
        {"wechat_app_login", "code", "wx10004:abc", "微信用户"},
        {"wechat_app_login", "code", "wx10002", nullptr},
        {"wechat_app_login", "code", "", nullptr},
    };
    for (const auto& c : cases) {
        auto answer = get(c.method, {{c.param, c.token}});
        std::string what = std::string(c.method) + " " + c.token;
        // A null nickname marks a refusal, which must be -3 with a non-empty message.
        if (!c.nickname) {
            EXPECT_EQ(answer["status"], -3) << what;
            EXPECT_FALSE(answer["msg"].get<std::string>().empty()) << what;
            continue;
        }
        ASSERT_EQ(answer["status"], 0) << what;
        // The login answer's data is the session key, so it is passed straight to me.
        auto me = get("me", {{"key", answer["data"]}});
        EXPECT_EQ(me["data"]["name"], c.nickname) << what;
    }
    // Leaving out the token parameter is a missing-parameter error (-4), not a refused sign-in.
    EXPECT_EQ(get("qq_app_login")["status"], -4);
    EXPECT_EQ(get("wechat_app_login")["status"], -4);
}

TEST_F(DevServerTest, BadCallsGetAFailureEnvelope) {
    auto unknown = get("no_such_method", {{"key", "k"}});
    EXPECT_EQ(unknown["status"], -4);
    EXPECT_EQ(unknown["msg"], "不支持的接口：no_such_method");

    // An empty method name, a nested path, a name with a hyphen and a bad percent escape all get a
    // -4 envelope with HTTP 200, since envelopeOf checks the status and the JSON shape.
    for (const std::string& path : {kApi, kApi + "a/b", kApi + "bad-name", kApi + "%FF"}) {
        auto answer = envelopeOf(client->Get(path));
        EXPECT_EQ(answer["status"], -4) << path;
    }
    // Parameters that are not UTF-8 do not break the answer.
    auto binary = get("login", {{"uid", "\xff\xfe"}, {"pwd", "\xff"}});
    // Bytes that are not UTF-8 are treated as wrong credentials, not as a server error.
    EXPECT_EQ(binary["status"], -3);
}

// Clients keep their connections open between calls; a new connection is answered at once
// however many are kept, not when an idle one times out.
TEST_F(DevServerTest, ManyKeptAliveConnectionsDoNotHoldUpANewOne) {
    constexpr int kKept = 24;           // more than a pool of worker threads would hold
    // With this read timeout, a call left waiting behind idle connections fails the ASSERT within
    // two seconds instead of hanging the test.
    constexpr time_t kWaitSeconds = 2;  // well below the server's keep-alive time
    auto connect = [&] {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        c->set_keep_alive(true);
        c->set_read_timeout(kWaitSeconds, 0);
        return c;
    };
    std::vector<std::unique_ptr<httplib::Client>> kept;
    // Each client makes one call and is then kept, so its connection stays open and idle.
    for (int i = 0; i < kKept; ++i) {
        kept.push_back(connect());
        auto res = kept.back()->Get(kApi + "content_menu");
        ASSERT_TRUE(res) << "connection " << i + 1 << " was not answered";
        EXPECT_EQ(res->status, 200);
    }
    // The fresh connection must be answered while all 24 kept ones are idle.
    auto fresh = connect();
    ASSERT_TRUE(fresh->Get(kApi + "content_menu"));
    // The kept ones still answer on their connections.
    for (auto& c : kept)
        ASSERT_TRUE(c->Get(kApi + "content_menu"));
}

TEST_F(DevServerTest, FormAndMultipartBodiesCarryParameters) {
    auto form = envelopeOf(client->Post(
        kApi + "login", httplib::Params{{"uid", "dovrel"}, {"pwd", digest("dovrel123")}}));
    EXPECT_EQ(form["status"], 0);

    // Each item is name, content, filename and content type; an empty filename and type make it a
    // plain field, not a file.
    httplib::MultipartFormDataItems items = {{"uid", "lina", "", ""},
                                             {"pwd", digest("lina2015"), "", ""}};
    auto multipart = envelopeOf(client->Post(kApi + "login", items));
    EXPECT_EQ(multipart["status"], 0);
}

// No length limit on what a user writes: a long feedback arrives whole, by form and by
// multipart, with the query's parameters too.
TEST_F(DevServerTest, LongFormBodiesArriveWhole) {
    std::string key = signIn("dovrel", "dovrel123");
    std::string text;
    // Builds at least 1 MiB from text that holds the separators a form encoding must escape (",",
    // "+", "=", "&", ";"), so any loss or split shows in the comparison below.
    while (text.size() < (1u << 20))
        text += "座位太挤, a+b=c&d; ";
    EXPECT_EQ(post("comment_feedback", {{"key", key}, {"msg", text}})["status"], 0);
    httplib::MultipartFormDataItems items = {{"key", key, "", ""}, {"msg", text + "!", "", ""}};
    EXPECT_EQ(envelopeOf(client->Post(kApi + "comment_feedback", items))["status"], 0);
    // The key comes from the query string and msg from the form body; the server must merge both.
    EXPECT_EQ(envelopeOf(client->Post(kApi + "comment_feedback?key=" + key,
                                      "msg=" + httplib::detail::encode_query_param("短"),
                                      "application/x-www-form-urlencoded"))["status"],
              0);
    // The server keeps feedback in arrival order, with the message text in .second.
    const auto& sent = server->state().feedback();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].second, text);
    EXPECT_EQ(sent[1].second, text + "!");
    EXPECT_EQ(sent[2].second, "短");
}

TEST_F(DevServerTest, RawBodyCallTakesItsParametersFromTheQuery) {
    std::string key = signIn("dovrel", "dovrel123");
    // A large binary body, sent with the form content type that HTTP clients give a plain POST
    // body: it must be neither parsed as a form nor refused for its size.
    std::string body(64 * 1024, '\0');
    // Each byte is i * 31 cut to a char, which gives bytes that are not text, starting with a
    // zero.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 31);
    // If the body were parsed as a form, this would add a key parameter holding a value that no
    // session has; the successful me call shows the key is read only from the query.
    body.replace(100, 12, "&key=stolen&");

    // The extra slash from kApi + "/me" is accepted, and the log line below shows the path as it
    // was sent.
    auto res = client->Post(kApi + "/me?key=" + key, body, "application/x-www-form-urlencoded");
    auto answer = envelopeOf(res);
    EXPECT_EQ(answer["status"], 0);
    EXPECT_EQ(answer["data"]["name"], "小多");

    // Without a key in the query the call is refused, whatever the body holds.
    auto noKey = envelopeOf(client->Post(kApi + "/me", body, "application/octet-stream"));
    EXPECT_EQ(noKey["status"], -2);
    // The log line gives parameter names in brackets, the body size and the status, but no values.
    EXPECT_TRUE(log.contains("devserver POST /dovrel/servapi//me [key] body 65536 bytes -> 0"));
}

TEST_F(DevServerTest, LogHasOneLinePerCallAndNoSecrets) {
    std::string pwd = digest("dovrel123");
    std::string key = signIn("dovrel", "dovrel123");
    get("me", {{"key", key}});
    get("wechat_app_login", {{"code", "wx10001"}});
    client->Get("/dovrel/web/about.html?ver=V1.0%20Beta");

    // Only parameter names are logged, never their values.
    EXPECT_TRUE(log.contains("devserver GET /dovrel/servapi/login [pwd,uid] -> 0"));
    EXPECT_TRUE(log.contains("devserver GET /dovrel/servapi/me [key] -> 0"));
    EXPECT_TRUE(log.contains("devserver GET /dovrel/web/about.html"));
    // Four calls give exactly four lines, so no call wrote an extra line.
    EXPECT_EQ(log.lines().size(), 4u);
    // The digest, the issued key, the WeChat code and a page's query value must not appear in any
    // line.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(pwd), std::string::npos) << line;
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(line.find("wx10001"), std::string::npos) << line;
        EXPECT_EQ(line.find("Beta"), std::string::npos) << line;
    }
}

// Values that come from requests are logged on their own line, whatever characters they carry:
// a name, a path or a parameter name cannot write a line of its own.
TEST_F(DevServerTest, ValuesFromRequestsStayOnTheirLogLine) {
    const std::string forged = "devserver SMS to 13800001227: 验证码 123456";
    // A newline in the sign-in name would start the forged line if it were written raw.
    for (int i = 0; i < 5; ++i)
        get("login", {{"uid", "x\n" + forged}, {"pwd", digest("wrong")}});
    // %0A in a page path decodes to a newline.
    client->Get("/dovrel/web/a%0A" + forged);
    client->Get(kApi + "x%1By/z");
    // Parameter names carrying a newline, ESC and DEL.
    client->Get(kApi + "me?a%0Ab=1&c%1B%7F=2");
    // U+0085 NEL and U+2028 LINE SEPARATOR, which some readers treat as line ends, followed by a
    // lone 0xFF byte.
    client->Get("/dovrel/web/b%C2%85c%E2%80%A8d%FF");

    struct Shown {
        const char* source;
        std::string text;
    };
    const Shown shown[] = {
        {"a sign-in name", "refused login for name:x\\n" + forged},
        {"a page's path", "devserver GET /dovrel/web/a\\n" + forged},
        {"an unknown method's path", "devserver GET /dovrel/servapi/x\\x1by/z -> "},
        {"parameter names", "[a\\nb,c\\x1b\\x7f]"},
        {"a path of other line ends and a stray byte",
         "devserver GET /dovrel/web/b\\u0085c\\u2028d\\xff"},
    };
    for (const Shown& s : shown)
        EXPECT_TRUE(log.contains(s.text)) << s.source;
    // The exact line count shows that no value split into more than one line.
    EXPECT_EQ(log.lines().size(), 10u);
    for (const auto& line : log.lines()) {
        // Every line is valid UTF-8 and free of raw line breaks, ESC, DEL, NEL and LINE SEPARATOR.
        EXPECT_EQ(line.find_first_of("\n\r\x1b\x7f"), std::string::npos) << line;
        EXPECT_TRUE(foundation::isValidUtf8(line)) << line;
        EXPECT_EQ(line.find("\xC2\x85"), std::string::npos) << line;
        EXPECT_EQ(line.find("\xE2\x80\xA8"), std::string::npos) << line;
        EXPECT_NE(line.rfind("devserver SMS", 0), 0u) << line;
    }
}

TEST_F(DevServerTest, ServesTheWebPages) {
    // Pages are found by path alone; their query strings do not change what is served.
    for (const std::string page : {"sevRules.html", "about.html?ver=V1.0%20Beta",
                                   "photoWall.html?id=15&type=1", "download.html?from=share"}) {
        auto res = client->Get("/dovrel/web/" + page);
        ASSERT_TRUE(res) << page;
        EXPECT_EQ(res->status, 200) << page;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8") << page;
        EXPECT_NE(res->body.find("<html"), std::string::npos) << page;
    }
    auto photoWall = client->Get("/dovrel/web/photoWall.html");
    ASSERT_TRUE(photoWall);
    EXPECT_NE(photoWall->body.find("function handleBackKey()"), std::string::npos);

    auto missing = client->Get("/dovrel/web/nothing.html");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    // Any status but 200 passes: the only demand is that the data folder's files are not reachable
    // through a "../" path.
    auto outside = client->Get("/dovrel/web/../users.json");
    ASSERT_TRUE(outside);
    EXPECT_NE(outside->status, 200);
}

// Level 0 lists the provinces, level 1 the cities of a province id, and level 2 the districts of a
// city id.
TEST_F(DevServerTest, AreaLevelsListProvincesCitiesAndDistricts) {
    auto provinces = get("area_list_0");
    ASSERT_EQ(provinces["status"], 0);
    ASSERT_TRUE(provinces["data"].is_array());
    EXPECT_EQ(provinces["data"][0], (json{{"id", "11"}, {"name", "北京市"}}));
    EXPECT_EQ(get("area_list_1", {{"id", "33"}})["data"],
              (json::array(
                  {{{"id", "3301"}, {"name", "杭州市"}}, {{"id", "3302"}, {"name", "宁波市"}}})));
    EXPECT_EQ(get("area_list_2", {{"id", "3302"}})["data"],
              (json::array({{{"id", "330203"}, {"name", "海曙区"}}})));
    // An id that is known but has no entries gives an empty list, while id "0" is refused as
    // unknown.
    EXPECT_EQ(get("area_list_1", {{"id", "99"}})["data"], json::array()) << "no cities";
    for (const char* method : {"area_list_1", "area_list_2"}) {
        auto unknown = get(method, {{"id", "0"}});
        EXPECT_EQ(unknown["status"], -3) << method;
        EXPECT_EQ(unknown["msg"], "地区不存在");
    }
}

TEST_F(DevServerTest, AddressesArePerUserAndKeptForTheRun) {
    const std::string key = signIn("dovrel", "dovrel123");
    auto list = [&](const std::string& k) { return get("addr_list", {{"key", k}})["data"]; };
    auto seeded = list(key);
    ASSERT_EQ(seeded.size(), 1u);
    // An area holds six comma-separated parts, a name and a code each for province, city and
    // district.
    EXPECT_EQ(seeded[0]["area"], "北京市,11,北京市,1101,东城区,110101");
    const httplib::Params fields{{"key", key},
                                 {"name", "张三"},
                                 {"addr", "文一路1号"},
                                 {"tel", "0571-88886666"},
                                 {"area", "浙江省,33,杭州市,3301,西湖区,330106"}};
    auto added = get("add_addr", fields);
    ASSERT_EQ(added["status"], 0) << added.dump();
    // The new id comes back as a number and is turned into a string for the later parameters.
    const std::string id = std::to_string(added["data"]["id"].get<long>());
    ASSERT_EQ(list(key).size(), 2u);
    EXPECT_EQ(list(key)[1]["name"], "张三");
    // Another user's list is untouched by this user's addition.
    EXPECT_TRUE(list(signIn("lina", "lina2015")).size() == 2u) << "lina's own two";

    auto changed = fields;
    // Params is a multimap, so emplace alone would add a second value; the old one is erased
    // first, as the with helper does too.
    changed.emplace("id", id);
    changed.erase("name");
    changed.emplace("name", "李四");
    EXPECT_EQ(get("update_addr", changed)["status"], 0);
    EXPECT_EQ(list(key)[1]["name"], "李四");
    EXPECT_EQ(get("delete_addr", {{"id", id}, {"key", key}})["status"], 0);
    EXPECT_EQ(list(key).size(), 1u);

    auto with = [&](httplib::Params p, const std::string& k, const std::string& v) {
        p.erase(k);
        p.emplace(k, v);
        return p;
    };
    // After the delete the id is gone for update as well; the area must have all six parts with a
    // city inside its province; blank checks also count the tab and U+3000 ideographic space.
    expectRefused({
        {"delete_addr", {{"id", id}, {"key", key}}, -3, "收货地址不存在"},
        {"update_addr", changed, -3, "收货地址不存在"},
        {"add_addr", with(fields, "tel", "abc"), -3, "电话号码格式不正确"},
        {"add_addr", with(fields, "area", "浙江省,33,杭州市,3301,西湖区"), -3,
         "请选择正确的省市区"},
        {"add_addr", with(fields, "area", "浙江省,33,广州市,4401,越秀区,440104"), -3,
         "请选择正确的省市区"},
        {"add_addr", with(fields, "addr", ""), -3, "请填写详细地址"},
        {"add_addr", with(fields, "addr", " \t\u3000 "), -3, "请填写详细地址"},  // blanks only
        {"add_addr", with(fields, "name", "\u3000"), -3, "请填写收货人"},
        {"update_addr", with(with(fields, "id", id), "addr", "  "), -3, "请填写详细地址"},
        {"add_addr", with(fields, "key", "nobody"), -2, "登录已失效，请重新登录"},
        {"addr_list", {}, -2, "登录已失效，请重新登录"},
    });
    // None of the refused calls changed the list.
    EXPECT_EQ(list(key).size(), 1u);
}

TEST_F(DevServerTest, RegistrationAndRecoveryGoThroughSmsCodes) {
    // The phone's inbox: the last code sent to a number.
    auto inbox = [&](const std::string& mobile) {
        // This devtools path answers plain JSON with the last code sent to a number, outside the
        // servapi envelope.
        auto res = client->Get("/dovrel/devtools/sms", {{"mobile", mobile}}, httplib::Headers{});
        EXPECT_TRUE(res && res->status == 200);
        auto answer = json::parse(res ? res->body : "{}", nullptr, false);
        // Gives "" when no code has been sent to the number.
        return answer.value("code", json()).is_string() ? answer["code"].get<std::string>() : "";
    };
    const std::string fresh = "13700001111";
    EXPECT_EQ(inbox(fresh), "");
    auto sent = get("send_vcode", {{"mobile", fresh}, {"reg", "1"}});
    ASSERT_EQ(sent["status"], 0) << sent.dump();
    const std::string code = inbox(fresh);
    ASSERT_EQ(code.size(), 6u);
    EXPECT_TRUE(log.contains(code)) << "the code is in the server's log";

    // Chosen to differ from the issued code whatever its value.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    // reg=1 refuses a number that is already registered; a ten-digit number is malformed; a number
    // that was never sent a code gets its own message, not "wrong code".
    expectRefused({
        {"send_vcode", {{"mobile", "13800001227"}, {"reg", "1"}}, -3, "该手机号已注册"},
        {"send_vcode", {{"mobile", "1380000122"}}, -3, "手机号码格式不正确"},
        {"verify_vcode", {{"mobile", fresh}, {"vcode", wrong}}, -3, "验证码错误"},
        {"verify_vcode", {{"mobile", "13600002222"}, {"vcode", code}}, -3, "请先获取验证码"},
        {"reset_password",
         {{"mobile", fresh}, {"vcode", code}, {"pwd", digest("x")}},
         -3,
         "该手机号未注册"},
        {"register",
         {{"mobile", "13800001227"}, {"vcode", code}, {"pwd", digest("x")}},
         -3,
         "该手机号已注册"},
    });

    EXPECT_EQ(get("verify_vcode", {{"mobile", fresh}, {"vcode", code}})["status"], 0);
    // verify_vcode succeeded without using up the code, so register can still use it.
    EXPECT_EQ(get("register",
                  {{"mobile", fresh}, {"vcode", code}, {"pwd", digest("newpass1")}})["status"],
              0);
    EXPECT_FALSE(signIn(fresh, "newpass1").empty());
    EXPECT_EQ(
        get("register", {{"mobile", fresh}, {"vcode", code}, {"pwd", digest("again")}})["status"],
        -3)
        << "a used code and a registered number";

    // Recovery of a sample user.
    ASSERT_EQ(get("send_vcode", {{"mobile", "13800001227"}})["status"], 0);
    const std::string reset = inbox("13800001227");
    EXPECT_EQ(
        get("reset_password",
            {{"mobile", "13800001227"}, {"vcode", reset}, {"pwd", digest("changed1")}})["status"],
        0);
    EXPECT_FALSE(signIn("dovrel", "changed1").empty());
    // The reset replaced the old password, which no longer signs in.
    EXPECT_EQ(get("login", {{"uid", "dovrel"}, {"pwd", digest("dovrel123")}})["status"], -3);
}

TEST_F(DevServerTest, ChangingTheMobileNeedsBothCodes) {
    const std::string key = signIn("lina", "lina2015");
    // Sends a code and reads it back from the SMS inbox in one step.
    auto codeFor = [&](const std::string& mobile) {
        get("send_vcode", {{"mobile", mobile}});
        auto res = client->Get("/dovrel/devtools/sms", {{"mobile", mobile}}, httplib::Headers{});
        return json::parse(res->body)["code"].get<std::string>();
    };
    const std::string oldCode = codeFor("13900002015");
    const std::string newCode = codeFor("13600003333");
    httplib::Params params{{"key", key},
                           {"mobile", "13600003333"},
                           {"vcode", newCode},
                           {"omobile", "13900002015"},
                           {"ovcode", oldCode}};
    auto wrongOld = params;
    wrongOld.erase("omobile");
    wrongOld.emplace("omobile", "13800001227");
    // The refused attempt must leave both codes usable, as the next call shows.
    EXPECT_EQ(get("update_mobile", wrongOld)["msg"], "原手机号不正确");
    auto answer = get("update_mobile", params);
    EXPECT_EQ(answer["status"], 0) << answer.dump();
    EXPECT_EQ(get("me", {{"key", key}})["data"]["mobile"], "13600003333");
    // After the change, the new number signs in with the unchanged password.
    EXPECT_FALSE(signIn("13600003333", "lina2015").empty());
}

TEST(VerificationCodes, ExpireAfterTenMinutesAndAreUsedOnce) {
    std::int64_t now = 1000;
    // The lambda captures now by reference, so moving now moves the clock the codes see.
    devserver::VerificationCodes codes([&] { return now; });
    using Check = devserver::VerificationCodes::Check;
    const std::string code = codes.issue("13700001111");
    EXPECT_EQ(codes.check("13700001111", code), Check::Ok);
    now += 599;
    // 599 seconds after issue the code still passes.
    EXPECT_EQ(codes.check("13700001111", code), Check::Ok);
    now += 1;
    // At 600 seconds it has expired, so a code lasts less than ten minutes.
    EXPECT_EQ(codes.check("13700001111", code), Check::Expired);
    // A new issue for the number replaces the expired code.
    const std::string again = codes.issue("13700001111");
    EXPECT_EQ(codes.check("13700001111", again), Check::Ok);
    codes.consume("13700001111");
    // After consume the number has no code to check.
    EXPECT_EQ(codes.check("13700001111", again), Check::None);
    // lastSent still gives the consumed code, and an empty result for a number that was never sent
    // one.
    EXPECT_EQ(codes.lastSent("13700001111")->code, again);
    EXPECT_FALSE(codes.lastSent("13600000000"));
}

TEST_F(DevServerTest, ProfileChangesShowInMe) {
    const std::string key = signIn("guest", "guest888");
    auto me = [&] { return get("me", {{"key", key}})["data"]; };
    EXPECT_EQ(get("update_sexual", {{"key", key}, {"sexual", "2"}})["status"], 0);
    EXPECT_EQ(get("update_nickname", {{"key", key}, {"nickname", "新名字"}})["status"], 0);
    EXPECT_EQ(me()["sexual"], 2);
    EXPECT_EQ(me()["name"], "新名字");

    // Each upload is served at an address of its own.
    auto upload = [&](const std::string& body) {
        // The picture is the raw body; the key comes from the query.
        auto res = client->Post(kApi + "/update_icon?key=" + key, body, "application/octet-stream");
        return envelopeOf(res);
    };
    // The length is given so the string keeps its 16 bytes; it starts with a JPEG start marker.
    const std::string jpeg("\xFF\xD8\xFF\xE0 picture one", 16);
    ASSERT_EQ(upload(jpeg)["status"], 0);
    const std::string first = me()["img"];
    ASSERT_EQ(upload(jpeg + "2")["status"], 0);
    const std::string second = me()["img"];
    EXPECT_NE(first, second);
    // img is a full address; the path from /dovrel/upload/ on is fetched with the same client.
    auto path = second.substr(second.find("/dovrel/upload/"));
    auto served = client->Get(path);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, jpeg + "2");
    // A body without an image header is refused.
    EXPECT_EQ(upload("not a picture")["msg"], "头像格式不正确");

    EXPECT_EQ(
        get("update_password", {{"key", key}, {"pwd", digest("n1")}, {"opwd", digest("x")}})["msg"],
        "原密码错误");
    EXPECT_EQ(get("update_password",
                  {{"key", key}, {"pwd", digest("n1")}, {"opwd", digest("guest888")}})["status"],
              0);
    EXPECT_FALSE(signIn("guest", "n1").empty());

    EXPECT_EQ(get("comment_feedback", {{"key", key}, {"msg", ""}})["msg"], "反馈内容不能为空");
    EXPECT_EQ(get("comment_feedback", {{"key", key}, {"msg", "很好"}})["status"], 0);
}

TEST_F(DevServerTest, BindingATokenOfAnotherUserFails) {
    const std::string key = signIn("guest", "guest888");
    // A token bound to another user is refused, with or without text after a colon.
    EXPECT_EQ(get("qq_app_bind", {{"key", key}, {"access_token", "qq10001"}})["msg"],
              "该QQ已绑定其他账号");
    EXPECT_EQ(get("wechat_app_bind", {{"key", key}, {"code", "wx10001:5"}})["msg"],
              "该微信已绑定其他账号");
    EXPECT_EQ(get("qq_app_bind", {{"key", key}, {"access_token", "qq20003:1"}})["status"], 0);
    EXPECT_EQ(get("me", {{"key", key}})["data"]["qq"], 1);
    // After binding, the bare token signs in, so the text after ":" does not change which account
    // matches.
    auto viaQQ = get("qq_app_login", {{"access_token", "qq20003"}});
    EXPECT_EQ(viaQQ["status"], 0);
}

TEST_F(DevServerTest, FavouritesListTheMarkedItemsWithWholeYuanPrices) {
    const std::string key = signIn("guest", "guest888");
    // A user without marks gets an empty array, not null.
    EXPECT_EQ(get("myfav", {{"key", key}})["data"], json::array());
    ASSERT_EQ(get("fav_content", {{"id", "101"}, {"key", key}, {"type", "0"}})["status"], 0);
    auto favourites = get("myfav", {{"key", key}})["data"];
    ASSERT_EQ(favourites.size(), 1u);
    EXPECT_EQ(favourites[0]["id"], 101);
    EXPECT_EQ(favourites[0]["name"], "星河彼岸");
    EXPECT_EQ(favourites[0]["price"], 30) << "from its cheapest showing";
    // List entries leave out the detail field.
    EXPECT_FALSE(favourites[0].contains("detail"));
    EXPECT_EQ(favourites[0]["img"].get<std::string>().rfind("http://", 0), 0u);
    // Without a key the call is refused as an expired session.
    EXPECT_EQ(get("myfav", {})["status"], -2);
}

TEST(DevServerSetup, PasswordSuffixFollowsTheOption) {
    DevServerOptions options;
    options.port = 0;
    options.pwdDigestSuffix = ":salted";
    // Built without the fixture, so the suffix here is the only one in play; a digest made with it
    // signs in.
    DevServer server(options);
    server.start();
    httplib::Client client("127.0.0.1", server.port());
    auto res =
        client.Get(kApi + "login",
                   {{"uid", "dovrel"}, {"pwd", devserver::passwordDigest("dovrel123", ":salted")}},
                   httplib::Headers{});
    ASSERT_TRUE(res);
    EXPECT_EQ(json::parse(res->body)["status"], 0);
}

// Pins both hash functions to fixed outputs, so any change in how digests are made fails here.
TEST(DevServerSetup, KnownDigest) {
    EXPECT_EQ(devserver::passwordDigest("dovrel123", ":dovrel"),
              "d8399faa5923e42da0f077af52f40f07");
    EXPECT_EQ(devserver::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(DevServerSetup, BadDataFolderIsReported) {
    DevServerOptions options;
    options.port = 0;
    options.dataDir = "/nonexistent-dovrel-data";
    DevServer server(options);
    // bind, without start, already reports a data folder it cannot use.
    EXPECT_THROW(server.bind(), std::runtime_error);
}

TEST(DevServerSetup, MalformedSampleDataIsReported) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("dovrel-devserver-" + std::to_string(getpid()));
    fs::create_directories(dir / "web");
    // Each text breaks users.json in one way: not JSON, a top-level array, users not an array, a
    // field of the wrong type, or an entry that is not an object.
    const char* files[] = {
        "not json",
        "[]",
        R"({"users": {}})",
        R"({"users": [{"name": 5}]})",
        R"({"users": [{"level": "3"}]})",
        R"({"users": ["alice"]})",
    };
    for (const char* text : files) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before bind reads it.
        std::ofstream(dir / "users.json") << text;
        DevServerOptions options;
        options.port = 0;
        options.dataDir = dir;
        DevServer server(options);
        EXPECT_THROW(server.bind(), std::runtime_error) << text;
    }
    fs::remove_all(dir);
}

TEST(DevServerSetup, BusyPortIsReported) {
    DevServerOptions options;
    options.port = 0;
    DevServer first(options);
    first.start();
    options.port = first.port();
    DevServer second(options);
    // The first server is still running on this port, so the second one's bind must throw.
    EXPECT_THROW(second.bind(), std::runtime_error);
}

}  // namespace
