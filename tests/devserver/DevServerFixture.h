#pragma once

// The stand-in server started in-process on a free port, with an HTTP client and helpers that
// check the answer envelope.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/PasswordDigest.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PayNotice.h"
#include "tests/support/TempFolder.h"

// One fixture class for every file of the suite (gtest needs one class per suite name).
namespace devservertest {

using devserver::DevServer;
using devserver::DevServerOptions;
using nlohmann::json;

inline const std::string kApi = "/dovrel/servapi/";
inline const std::string kSuffix = ":dovrel";
inline const std::string kStartDay = "2026-12-14";

inline std::string digest(const std::string& password) {
    return devserver::passwordDigest(password, kSuffix);
}

class DevServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DevServerOptions options;
        options.port = 0;
        options.pwdDigestSuffix = kSuffix;
        // The samples' own days, whatever the day of the run.
        options.startDay = kStartDay;
        options.payNoticeKeyFile = payNoticeKeyFile();
        server = std::make_unique<DevServer>(options);
        server->start();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }

    // The envelope of a GET call; fails the test on a transport error or a non-JSON answer.
    json get(const std::string& method, const httplib::Params& params = {}) {
        auto res = client->Get(kApi + method, params, httplib::Headers{});
        return envelopeOf(res);
    }

    // The envelope of a form POST call.
    json post(const std::string& method, const httplib::Params& params = {}) {
        return envelopeOf(client->Post(kApi + method, params));
    }

    static json envelopeOf(const httplib::Result& res) {
        if (!res) {
            ADD_FAILURE() << "no answer";
            return json::object();
        }
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
        auto answer = json::parse(res->body, nullptr, false);
        EXPECT_TRUE(answer.is_object()) << res->body;
        if (!answer.is_object())
            return json::object();
        EXPECT_TRUE(answer.contains("status") && answer["status"].is_number()) << res->body;
        EXPECT_TRUE(answer.contains("msg") && answer["msg"].is_string()) << res->body;
        EXPECT_TRUE(answer.contains("data")) << res->body;
        return answer;
    }

    // A GET the server refuses: the status it answers, and its message unless null.
    struct Refusal {
        const char* method;
        httplib::Params params;
        int status;
        const char* msg;
    };
    void expectRefused(const std::vector<Refusal>& calls) {
        for (const Refusal& c : calls) {
            std::string call = c.method;
            for (const auto& [name, value] : c.params)
                call += " " + name + "=" + value;
            SCOPED_TRACE(call);
            auto answer = get(c.method, c.params);
            EXPECT_EQ(answer["status"], c.status) << answer.dump();
            if (c.msg) {
                EXPECT_EQ(answer["msg"], c.msg);
            }
        }
    }

    // The key the payment providers share with the server, in the test's own folder.
    std::filesystem::path payNoticeKeyFile() const { return keyFolder.path() / "pay-notice.key"; }
    std::string payNoticeKey() const {
        return foundation::payNoticeKey(payNoticeKeyFile()).value_or("");
    }

    // A payment notice as the providers' side sends it for the prepay identifier ("prepayid")
    // or order string ("orderstr") it was handed: it asks what the payment charges, then signs
    // its notice with that amount. The query's answer when it is refused.
    json providerNotice(const std::string& refName, const std::string& ref) {
        const std::string provider =
            refName == "prepayid" ? foundation::kPayProviderWeChat : foundation::kPayProviderAlipay;
        const std::string key = payNoticeKey();
        const json query = get(
            "pay_query", {{refName, ref}, {"sign", foundation::payQuerySign(key, provider, ref)}});
        if (query["status"] != 0)
            return query;
        const std::int64_t cents = query["data"]["amount"];
        return get("pay_notify", {{refName, ref},
                                  {"amount", std::to_string(cents)},
                                  {"sign", foundation::payNoticeSign(key, provider, ref, cents)}});
    }

    std::string signIn(const std::string& uid, const std::string& password) {
        auto answer = get("login", {{"uid", uid}, {"pwd", digest(password)}});
        EXPECT_EQ(answer.value("status", -99), 0) << answer.dump();
        return answer.value("data", "");
    }

    foundation::LogCapture log;  // before the server: its lines land here
    testsupport::TempFolder keyFolder;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace devservertest

using namespace devservertest;
