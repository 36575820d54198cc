// Answers are read into memory whole, so each has a size bound: a longer one, declared or sent,
// stops its transfer and fails the call, whatever the server keeps sending.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/HttpClient.h"
#include "tests/net/CallOutcome.h"
#include "tests/support/StubServer.h"

using foundation::RunLoop;
using net::HttpError;
using testsupport::StubServer;

namespace {

constexpr std::uint64_t kEightGB = std::uint64_t(8) << 30;

class AnswerBoundTest : public ::testing::Test {
  protected:
    void SetUp() override { RunLoop::resetMain(std::make_shared<foundation::ManualClock>()); }
    void TearDown() override { RunLoop::resetMain(); }

    StubServer stub;
};

// Through the transport with a small bound, so that what was read can be seen.
TEST_F(AnswerBoundTest, TheTransportReadsNoFurtherThanTheRequestsBound) {
    constexpr std::size_t kBound = 64 * 1024;
    constexpr std::uint64_t kFar = 64u << 20;
    struct Case {
        const char* name;
        StubServer::Answer answer;
        bool fails;
        std::size_t bodyAtMost;  // what the answer holds once it ends
        bool serverStopsShort;   // the transfer ended before the server had sent it all
    };
    const Case cases[] = {
        // Refused from its headers: nothing of the body is read.
        {"declaredFar", StubServer::Answer::filled("", kFar / 2, kEightGB), true, 0, true},
        {"declaredOneOver", StubServer::Answer::filled("", kBound + 1, kBound + 1), true, 0, false},
        // Chunked, with no length to go by: stopped once past the bound.
        {"chunkedFar", StubServer::Answer::filled("{}", kFar), true, kBound, true},
        {"chunkedOneOver", StubServer::Answer::filled("{}", kBound - 1), true, kBound, false},
        {"declaredAtBound", StubServer::Answer::filled("{}", kBound - 2, kBound), false, kBound,
         false},
        {"chunkedAtBound", StubServer::Answer::filled("{}", kBound - 2), false, kBound, false},
    };
    auto transport = net::CurlTransport::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stub.answer(c.name, c.answer);
        const std::uint64_t sentBefore = stub.fillBytesSent();
        auto request = net::HttpRequest::make(stub.baseAddress() + c.name);
        request.maxAnswerBytes = kBound;
        int calls = 0;
        std::optional<HttpError> error;
        std::size_t received = 0;
        transport->start(request, [&](net::HttpResponse& response, const HttpError* failure) {
            ++calls;
            if (failure)
                error = *failure;
            received = response.body.size();
        });
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls > 0; }, 10.0));
        RunLoop::main().runUntil([] { return false; }, 0.05);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(error.has_value(), c.fails);
        if (error) {
            EXPECT_EQ(error->code, HttpError::Code::Transport);
            EXPECT_NE(error->message.find(std::to_string(kBound)), std::string::npos)
                << error->message;
        }
        EXPECT_LE(received, c.bodyAtMost);
        if (!c.fails) {
            EXPECT_EQ(received, kBound);
        }
        if (c.serverStopsShort) {
            EXPECT_LT(stub.fillBytesSent() - sentBefore, c.answer.fillBytes);
        }
    }
    EXPECT_EQ(transport->activeCount(), 0u);
}

// Server answers through the client, at the client's own bound.
TEST_F(AnswerBoundTest, AServerAnswerPastItsBoundFailsAndOneAtItIsRead) {
    constexpr std::uint64_t kBound = net::HttpRequest::kDefaultMaxAnswerBytes;
    const std::string json = R"({"status":0})";
    struct Case {
        const char* name;
        StubServer::Answer answer;
        bool fails;
        bool serverStopsShort;  // the transfer ended before the server had sent it all
    };
    const Case cases[] = {
        // Eight gigabytes declared (the server sends some of them): refused from the headers.
        {"declared8GB", StubServer::Answer::filled(json, 2 * kBound, kEightGB), true, true},
        // Chunks without end (far past the bound here): the transfer stops.
        {"endlessChunks", StubServer::Answer::filled(json, 4 * kBound), true, true},
        {"chunkedOneOver", StubServer::Answer::filled(json, kBound - json.size() + 1), true, false},
        {"chunkedAtBound", StubServer::Answer::filled(json, kBound - json.size()), false, false},
        {"declaredAtBound", StubServer::Answer::filled(json, kBound - json.size(), kBound), false,
         false},
    };
    auto client = net::HttpClient::create(stub.baseAddress());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stub.answer(c.name, c.answer);
        const std::uint64_t sentBefore = stub.fillBytesSent();
        CallOutcome o;
        client->GET(c.name, {}, o.onSuccess(), o.onFailure());
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return o.done(); }, 20.0));
        RunLoop::main().runUntil([] { return false; }, 0.05);
        EXPECT_EQ(o.failures, c.fails ? 1 : 0);
        EXPECT_EQ(o.successes, c.fails ? 0 : 1);
        if (c.fails) {
            EXPECT_EQ(o.error.code, HttpError::Code::Transport) << o.error.message;
        } else {
            EXPECT_EQ(o.answer["status"], 0);
        }
        if (c.serverStopsShort) {
            EXPECT_LT(stub.fillBytesSent() - sentBefore, c.answer.fillBytes);
        }
    }
}

}  // namespace
