#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "tests/net/CallOutcome.h"
#include "tests/support/DroppingServer.h"

using foundation::RunLoop;
using net::HttpClient;

namespace {

// When the server drops a kept-alive connection after reading a request, it may have acted on
// it: a request that is not safe to repeat must end in failure, not be sent again on a new
// connection.
class HttpResendTest : public ::testing::Test {
  protected:
    void SetUp() override { RunLoop::resetMain(std::make_shared<foundation::ManualClock>()); }
    void TearDown() override {
        client.reset();
        RunLoop::resetMain();
    }

    using Call = std::function<void(HttpClient&, CallOutcome&)>;
    // The call twice: the first opens the connection and leaves it alive, the second goes out
    // on it and is dropped.
    CallOutcome twice(const Call& call) {
        CallOutcome first;
        call(*client, first);
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return first.done(); }, 10.0));
        EXPECT_EQ(first.successes, 1);
        CallOutcome second;
        call(*client, second);
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return second.done(); }, 10.0));
        RunLoop::main().runUntil([] { return false; }, 0.1);  // a late re-send would show
        return second;
    }

    testsupport::DroppingServer server;
    std::shared_ptr<HttpClient> client = HttpClient::create(server.baseAddress());
};

}  // namespace

TEST_F(HttpResendTest, ARequestNotSafeToRepeatIsSentOnceAndFails) {
    struct Case {
        const char* name;
        bool everyRequestOnce;
        Call call;
    };
    const Case cases[] = {
        {"form post", false,
         [](HttpClient& c, CallOutcome& e) {
             c.POST("comment_feedback", {{"content", "too slow"}}, e.onSuccess(), e.onFailure());
         }},
        {"multipart post", false,
         [](HttpClient& c, CallOutcome& e) {
             c.POST(
                 "update_icon", {{"key", "K1"}},
                 [](net::MultipartFormData& form) {
                     form.appendPart("file", "JPEGDATA", "a.jpg", "image/jpeg");
                 },
                 e.onSuccess(), e.onFailure());
         }},
        {"raw body post", false,
         [](HttpClient& c, CallOutcome& e) {
             c.operationQueue().addOperation(c.operationWithRequest(
                 c.requestWithURL(c.urlFor("comment_find"), "POST", "{\"a\":1}"), e.onSuccess(),
                 e.onFailure()));
         }},
        {"get of a client whose gets change state", true,
         [](HttpClient& c, CallOutcome& e) {
             c.GET("prepay_movie", {{"seat", "5_6"}}, e.onSuccess(), e.onFailure());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::DroppingServer fresh;
        client = HttpClient::create(fresh.baseAddress());
        client->setSendsEveryRequestOnce(c.everyRequestOnce);
        CallOutcome second = twice(c.call);
        EXPECT_EQ(second.failures, 1);
        EXPECT_EQ(second.successes, 0);
        EXPECT_EQ(fresh.requestLines().size(), 2u) << "sent again on a new connection";
    }
}

// A plain read is safe to repeat: the transport may send it again on a new connection.
TEST_F(HttpResendTest, AnOrdinaryGetMayBeSentAgain) {
    CallOutcome second = twice([](HttpClient& c, CallOutcome& e) {
        c.GET("content_menu", {}, e.onSuccess(), e.onFailure());
    });
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(server.requestLines().size(), 3u);
    EXPECT_EQ(server.connections(), 2);
}
