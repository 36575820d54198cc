/*
 * Drives HttpClient against a StubServer on a main RunLoop that each test resets with a manual
 * clock. The checks cover what reaches the server (method, path, query, form, parts, raw body,
 * Content-Type) and which of the two completions runs. Each call records into a CallOutcome, and
 * finish() runs the loop until that outcome is done, then briefly on so that a second completion
 * would be counted. Cases cover request building, reuse of transfer handles across methods and
 * time-outs, JSON and content-type handling, each failure code, concurrent and chained calls,
 * dropping open calls, the global in-flight transfer count and the XML client.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/RunLoop.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/XmlClient.h"
#include "tests/net/CallOutcome.h"
#include "tests/support/StubServer.h"

using foundation::RunLoop;
using net::HttpClient;
using net::HttpError;
using testsupport::StubServer;

namespace {

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A manual clock: the client's time-outs must run on real time regardless.
        RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        client = HttpClient::create(stub.baseAddress());
    }
    // Releases the client first, while the loop its calls ran on is still the main one.
    void TearDown() override {
        client.reset();
        RunLoop::resetMain();
    }

    // Runs the loop until the call ends, then a little longer to catch a second block.
    void finish(CallOutcome& o) {
        // A fatal failure here returns only from finish(), not from the test, so the caller's
        // later checks still run against an unfinished outcome; ten seconds is the longest wait.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return o.done(); }, 10.0));
        RunLoop::main().runUntil([] { return false; }, 0.05);
    }

    StubServer stub;
    std::shared_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, GetSendsParametersAsQueryInOrderAndParsesJson) {
    stub.answer("content", {{"status", 0}, {"data", {1, 2}}});
    CallOutcome o;
    // The keys z, a, m are deliberately unsorted, one value holds a space and reserved characters,
    // and m is empty: the stub's decoded queryItems must give back all three unchanged and in this
    // order.
    client->GET("content", {{"z", "1"}, {"a", "x y&z"}, {"m", ""}}, o.onSuccess(), o.onFailure());
    // Checked right after the call returns, so a completion run synchronously inside GET would
    // fail the test; completions are expected only from the loop.
    EXPECT_FALSE(o.done()) << "completion ran inside the call";
    finish(o);
    EXPECT_EQ(o.successes, 1);
    EXPECT_EQ(o.answer["data"][1], 2);
    auto r = stub.lastRequest("content");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->method, "GET");
    // The stub's base address carries the /dovrel/servapi/ prefix, and the relative method name is
    // resolved under it.
    EXPECT_EQ(r->path, "/dovrel/servapi/content");
    EXPECT_EQ(r->queryItems, (StubServer::Pairs{{"z", "1"}, {"a", "x y&z"}, {"m", ""}}));
    // Idle again: nothing of the client is left in the loop.
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);
}

TEST_F(HttpClientTest, PostSendsAFormBody) {
    stub.answer("comment_feedback", {{"status", 0}});
    CallOutcome o;
    // Non-ASCII text and a literal & inside a value must survive form encoding and come back
    // decoded as the same single pair.
    client->POST("comment_feedback", {{"key", "K"}, {"msg", "好 & 坏"}}, o.onSuccess(),
                 o.onFailure());
    finish(o);
    EXPECT_EQ(o.successes, 1);
    auto r = stub.lastRequest("comment_feedback");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->method, "POST");
    EXPECT_TRUE(r->contentType.starts_with("application/x-www-form-urlencoded"));
    EXPECT_EQ(r->form, (StubServer::Pairs{{"key", "K"}, {"msg", "好 & 坏"}}));
    // POST parameters go only into the body; none may leak into the query string.
    EXPECT_TRUE(r->query.empty());
}

TEST_F(HttpClientTest, MultipartSendsFieldsAndTheBlocksParts) {
    stub.answer("upload", {{"status", 0}});
    CallOutcome o;
    client->POST(
        "upload", {{"key", "K"}},
        [](net::MultipartFormData& form) {
            // The explicit length keeps the bytes past the embedded NUL, which the C-string
            // constructor alone would stop at, so binary content is compared end to end.
            form.appendPart("file", std::string("\xff\xd8jpeg\0bytes", 11), "a.jpg", "image/jpeg");
        },
        o.onSuccess(), o.onFailure());
    finish(o);
    EXPECT_EQ(o.successes, 1);
    auto r = stub.lastRequest("upload");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->contentType.starts_with("multipart/form-data"));
    EXPECT_EQ(r->form, (StubServer::Pairs{{"key", "K"}}));
    // The test leaves the order of the two parts open and picks the file part by its name.
    ASSERT_EQ(r->parts.size(), 2u);
    auto file = r->parts[0].name == "file" ? r->parts[0] : r->parts[1];
    EXPECT_EQ(file.data, std::string("\xff\xd8jpeg\0bytes", 11));
    EXPECT_EQ(file.fileName, "a.jpg");
    EXPECT_EQ(file.contentType, "image/jpeg");
}

TEST_F(HttpClientTest, RawBodyRequestRunsThroughTheOperationQueue) {
    stub.answer("update_icon", {{"status", 0}});
    CallOutcome o;
    // requestWithURL takes the URL as given: base plus "/update_icon" keeps the double slash
    // asserted below, unlike the names resolved by GET and POST.
    auto request = client->requestWithURL(stub.baseAddress() + "/update_icon?key=K", "POST",
                                          std::string("raw\0body", 8));
    auto op = client->operationWithRequest(request, o.onSuccess(), o.onFailure());
    // An operation does nothing until queued; adding it starts it at once, before the loop runs,
    // and the queue counts it until it finishes.
    EXPECT_FALSE(op->isExecuting());
    client->operationQueue().addOperation(op);
    EXPECT_TRUE(op->isExecuting());
    EXPECT_EQ(client->operationQueue().operationCount(), 1u);
    finish(o);
    EXPECT_EQ(o.successes, 1);
    EXPECT_TRUE(op->isFinished());
    EXPECT_EQ(client->operationQueue().operationCount(), 0u);
    auto r = stub.lastRequest("update_icon");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->path, "/dovrel/servapi//update_icon");
    EXPECT_EQ(r->query, "key=K");
    EXPECT_EQ(r->body, std::string("raw\0body", 8));
}

// Transfer handles are reused without starting over: each request must carry its own method,
// body and headers and nothing of the one before.
TEST_F(HttpClientTest, EachRequestCarriesNothingOfThePreviousOne) {
    stub.answer("step", {{"status", 0}});
    // The same endpoint as "step", written out in full because requestWithURL takes a complete
    // URL.
    const std::string url = stub.baseAddress() + "step";
    auto multipart = [&](CallOutcome& o) {
        client->POST(
            "step", {{"a", "1"}},
            [](net::MultipartFormData& form) {
                form.appendPart("file", "bytes", "f.txt", "text/plain");
            },
            o.onSuccess(), o.onFailure());
    };
    auto put = [&](CallOutcome& o) {
        auto request = client->requestWithURL(url, "PUT", "raw");
        request.headers.emplace_back("Content-Type", "text/plain");
        client->operationQueue().addOperation(
            client->operationWithRequest(request, o.onSuccess(), o.onFailure()));
    };
    auto get = [&](CallOutcome& o) {
        client->GET("step", {{"q", "1"}}, o.onSuccess(), o.onFailure());
    };
    auto post = [&](CallOutcome& o) {
        client->POST("step", {{"b", "2"}}, o.onSuccess(), o.onFailure());
    };
    struct Step {
        const char* name;
        std::function<void(CallOutcome&)> send;
        const char* method;
        const char* contentTypeStart;
        bool hasBody;
    };
    // Each kind of body is followed by a GET, which must carry no Content-Type and no body, and
    // the last POST follows a GET to check the reverse direction.
    const Step steps[] = {
        {"multipart", multipart, "POST", "multipart/form-data", true},
        {"getAfterMultipart", get, "GET", "", false},
        {"put", put, "PUT", "text/plain", true},
        {"getAfterPut", get, "GET", "", false},
        {"post", post, "POST", "application/x-www-form-urlencoded", true},
        {"getAfterPost", get, "GET", "", false},
        {"postAfterGet", post, "POST", "application/x-www-form-urlencoded", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        CallOutcome o;
        step.send(o);
        finish(o);
        EXPECT_EQ(o.successes, 1) << o.error.message;
        auto r = stub.lastRequest("step");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->method, step.method);
        EXPECT_TRUE(r->contentType.starts_with(step.contentTypeStart)) << r->contentType;
        // starts_with with an empty prefix is always true, so this line is what checks that a GET
        // sends no Content-Type header at all.
        EXPECT_EQ(r->contentType.empty(), *step.contentTypeStart == 0) << r->contentType;
        // A body counts whether the stub parsed it as raw bytes, form pairs or multipart parts.
        EXPECT_EQ(!r->body.empty() || !r->form.empty() || !r->parts.empty(), step.hasBody)
            << r->body;
    }
    // Seven steps, seven requests: no step was sent twice or lost.
    EXPECT_EQ(stub.requestCount("step"), std::size(steps));
}

// Each request's own time-out holds on a reused handle, also after one that failed.
TEST_F(HttpClientTest, TimeOutsApplyToEachRequestAfterAFailure) {
    StubServer::Answer slow = StubServer::Answer::json({{"status", 0}});
    // A 0.6-second delay is past a 0.2-second time-out and well inside a 5.0-second one.
    slow.delay = 0.6;
    stub.answer("slow", slow);
    stub.answer("fast", {{"status", 0}});
    struct Step {
        const char* method;
        double timeout;
        bool succeeds;
    };
    // A short and a long time-out each follow a failure, and two failures run back to back, so an
    // interval left on the handle from an earlier request would show as a wrong outcome.
    const Step steps[] = {
        {"slow", 0.2, false}, {"fast", 0.2, true},  {"slow", 5.0, true},
        {"slow", 0.2, false}, {"slow", 0.2, false}, {"fast", 5.0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.method << " " << step.timeout);
        // The interval changes between calls, and each step expects its own value to govern that
        // call.
        client->setTimeoutInterval(step.timeout);
        CallOutcome o;
        client->GET(step.method, {}, o.onSuccess(), o.onFailure());
        finish(o);
        EXPECT_EQ(o.successes, step.succeeds ? 1 : 0);
        if (!step.succeeds) {
            EXPECT_EQ(o.error.code, HttpError::Code::TimedOut) << o.error.message;
        }
    }
}

TEST_F(HttpClientTest, WidenedContentTypesAreParsedAsJson) {
    // The body is valid JSON, so only the text/html type can make the first call fail.
    stub.answer("me", StubServer::Answer::text(R"({"status":0})", "text/html; charset=UTF-8"));
    CallOutcome refused;
    client->GET("me", {}, refused.onSuccess(), refused.onFailure());
    finish(refused);
    EXPECT_EQ(refused.failures, 1);
    EXPECT_EQ(refused.error.code, HttpError::Code::UnacceptableType);

    // The set is copied, widened and set back; the test expects the charset parameter in the
    // header not to stop the plain text/html entry from matching.
    auto types = client->responseParser().acceptableContentTypes();
    types.insert("text/html");
    client->responseParser().setAcceptableContentTypes(types);
    CallOutcome o;
    client->GET("me", {}, o.onSuccess(), o.onFailure());
    finish(o);
    EXPECT_EQ(o.successes, 1);
    EXPECT_EQ(o.answer["status"], 0);
}

TEST_F(HttpClientTest, EmptyBodyIsANullAnswer) {
    // An empty body with a JSON type succeeds with a null value rather than failing to parse.
    stub.answer("x", StubServer::Answer::text("", "application/json"));
    CallOutcome o;
    client->GET("x", {}, o.onSuccess(), o.onFailure());
    finish(o);
    EXPECT_EQ(o.successes, 1);
    EXPECT_TRUE(o.answer.is_null());
}

// Every failure road ends in the failure handler, exactly once.
TEST_F(HttpClientTest, FailuresEndOnceOnTheFailureRoad) {
    struct Case {
        const char* name;
        StubServer::Answer answer;
        HttpError::Code code;
    };
    StubServer::Answer slow = StubServer::Answer::json({{"status", 0}});
    slow.delay = 2.0;
    // With cutAfter set, the transfer itself is expected to break (Transport), while truncatedJson
    // sends its short text as a complete answer and so fails in parsing instead.
    StubServer::Answer cut = StubServer::Answer::json({{"status", 0}, {"data", "0123456789"}});
    cut.cutAfter = 5;
    StubServer::Answer error500 = StubServer::Answer::json({{"status", 0}});
    error500.status = 500;
    const Case cases[] = {
        {"status500", error500, HttpError::Code::BadStatus},
        {"notJson", StubServer::Answer::text("<html>oops</html>", "application/json"),
         HttpError::Code::CannotParse},
        {"truncatedJson", StubServer::Answer::text(R"({"status":0,"da)", "application/json"),
         HttpError::Code::CannotParse},
        {"wrongType", StubServer::Answer::text(R"({"status":0})", "image/png"),
         HttpError::Code::UnacceptableType},
        {"cutShort", cut, HttpError::Code::Transport},
        {"slow", slow, HttpError::Code::TimedOut},
    };
    // At 0.3 seconds, the quick answers finish well inside the limit and the 2.0-second slow
    // answer times out.
    client->setTimeoutInterval(0.3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stub.answer(c.name, c.answer);
        CallOutcome o;
        client->GET(c.name, {}, o.onSuccess(), o.onFailure());
        finish(o);
        EXPECT_EQ(o.successes, 0);
        EXPECT_EQ(o.failures, 1);
        EXPECT_EQ(o.error.code, c.code) << o.error.message;
    }
    // A timed-out request must not be sent again.
    EXPECT_EQ(stub.requestCount("slow"), 1u);
}

TEST_F(HttpClientTest, RefusedConnectionFailsOnce) {
    // The refusing port makes the connection fail, giving CannotConnect; the failure still arrives
    // through the loop, not inside GET.
    auto offline =
        HttpClient::create("http://127.0.0.1:" + std::to_string(StubServer::refusingPort()) + "/");
    CallOutcome o;
    offline->GET("me", {}, o.onSuccess(), o.onFailure());
    EXPECT_FALSE(o.done());
    finish(o);
    EXPECT_EQ(o.failures, 1);
    EXPECT_EQ(o.successes, 0);
    EXPECT_EQ(o.error.code, HttpError::Code::CannotConnect);
}

TEST_F(HttpClientTest, CallsRunSideBySideAndAHandlerMayStartTheNext) {
    stub.answer("a", {{"status", 0}});
    CallOutcome first, second, third;
    // The first completion starts the third call from inside itself, and the n values tell the
    // three requests apart on the server.
    client->GET(
        "a", {{"n", "1"}},
        [&](nlohmann::json& answer) {
            ++first.successes;
            first.answer = answer;
            client->GET("a", {{"n", "3"}}, third.onSuccess(), third.onFailure());
        },
        first.onFailure());
    client->GET("a", {{"n", "2"}}, second.onSuccess(), second.onFailure());
    // Waiting on the third call also covers the first, which starts it; the second went out
    // alongside and is expected done by then.
    finish(third);
    EXPECT_EQ(first.successes + second.successes + third.successes, 3);
    EXPECT_EQ(stub.requestCount("a"), 3u);
}

TEST_F(HttpClientTest, ReplacedLoopDropsOpenCallsAndTheClientCarriesOn) {
    StubServer::Answer slow = StubServer::Answer::json({{"status", 0}});
    slow.delay = 0.2;
    stub.answer("slow", slow);
    stub.answer("fast", {{"status", 0}});
    CallOutcome dropped;
    client->GET("slow", {}, dropped.onSuccess(), dropped.onFailure());
    // Lets the slow call get under way before the loop it belongs to is replaced.
    RunLoop::main().runUntil([] { return false; }, 0.05);
    // The open call goes with the old loop: after 0.3 seconds, past its 0.2 delay, it is still not
    // done, while the same client's next call completes normally on the new loop.
    RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    CallOutcome o;
    client->GET("fast", {}, o.onSuccess(), o.onFailure());
    finish(o);
    EXPECT_EQ(o.successes, 1);
    RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_FALSE(dropped.done());
}

TEST_F(HttpClientTest, DestroyedClientDropsItsOpenCalls) {
    StubServer::Answer slow = StubServer::Answer::json({{"status", 0}});
    slow.delay = 0.2;
    stub.answer("slow", slow);
    CallOutcome o;
    client->GET("slow", {}, o.onSuccess(), o.onFailure());
    // The client is destroyed while a call is open; neither completion may run, although the
    // answer would arrive within the 0.4 seconds waited.
    client.reset();
    RunLoop::main().runUntil([] { return false; }, 0.4);
    EXPECT_FALSE(o.done());
}

// Every client's transfers count, from the call to the end of its completion, whichever way it
// ends: the simulator waits on this count.
TEST_F(HttpClientTest, TransfersInFlightAreCountedOverEveryClient) {
    StubServer::Answer slow = StubServer::Answer::text("<list/>", "application/xml");
    slow.delay = 0.1;
    stub.answer("find_info_list", slow);
    stub.answer("content", {{"status", 0}});
    // The count is global across clients, so the test measures from its own starting value rather
    // than from zero.
    const std::size_t before = net::CurlTransport::inFlightCount();
    auto xml = net::XmlClient::create();
    int xmlCalls = 0;
    std::size_t countInCompletion = 0;
    xml->GET(
        stub.baseAddress() + "find_info_list", {},
        [&](const net::XmlAnswer&) {
            ++xmlCalls;
            countInCompletion = net::CurlTransport::inFlightCount();
        },
        [&](const HttpError&) { ++xmlCalls; });
    CallOutcome o;
    client->GET("content", {}, o.onSuccess(), o.onFailure());
    CallOutcome refused;
    auto nowhere =
        HttpClient::create("http://127.0.0.1:" + std::to_string(StubServer::refusingPort()) + "/");
    nowhere->GET("content", {}, refused.onSuccess(), refused.onFailure());
    // All three calls are counted as soon as they are made, including the one whose connection
    // will be refused.
    EXPECT_EQ(net::CurlTransport::inFlightCount(), before + 3);

    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return xmlCalls > 0 && o.done() && refused.done(); }, 10.0));
    EXPECT_EQ(refused.failures, 1);
    // This value is read inside the XML completion, which still counts its own transfer; the other
    // two calls may or may not be done by then, hence at least one.
    EXPECT_GE(countInCompletion, before + 1) << "its own transfer until the completion returns";
    EXPECT_EQ(net::CurlTransport::inFlightCount(), before);

    // A dropped call ends too.
    client->GET("content", {}, o.onSuccess(), o.onFailure());
    client.reset();
    EXPECT_EQ(net::CurlTransport::inFlightCount(), before);
}

TEST_F(HttpClientTest, XmlClientHandsOverTextAndDocument) {
    stub.answer(
        "find_info_list",
        StubServer::Answer::text("<list><item type=\"text\">a</item><title>t", "application/xml"));
    auto xml = net::XmlClient::create();
    int calls = 0;
    net::XmlAnswer got;
    xml->GET(
        stub.baseAddress() + "find_info_list?id=7", {},
        [&](const net::XmlAnswer& a) {
            ++calls;
            got = a;
        },
        [&](const HttpError&) { ++calls; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls > 0; }, 10.0));
    EXPECT_EQ(calls, 1);
    // Ill-formed input still reaches the success handler, flagged by wellFormed, together with the
    // partial tree.
    EXPECT_FALSE(got.wellFormed);
    ASSERT_TRUE(got.document);
    // What was read before the error is kept.
    EXPECT_STREQ(got.document->child("list").child("item").attribute("type").value(), "text");
    EXPECT_EQ(stub.lastRequest("find_info_list")->queryItems, (StubServer::Pairs{{"id", "7"}}));

    // The same kind of XML body under text/html is refused by its type.
    stub.answer("find_info_list", StubServer::Answer::text("<list/>", "text/html"));
    HttpError error;
    xml->GET(
        stub.baseAddress() + "find_info_list", {}, [&](const net::XmlAnswer&) { ++calls; },
        [&](const HttpError& e) {
            ++calls;
            error = e;
        });
    // calls counts both requests, so a value above one means the second request has ended.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls > 1; }, 10.0));
    EXPECT_EQ(error.code, HttpError::Code::UnacceptableType);
}

}  // namespace
