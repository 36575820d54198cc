/*
 * Tests the behaviour every request inherits from ReqBase by sending it to a stub server and
 * driving the main loop until a block has run. It covers which block runs, how the progress
 * overlay changes at send time and at completion, what is logged, and how GET, POST, raw-body and
 * multipart calls reach the server. Each test registers an answer on the stub under a server
 * method name, builds and sends a request, then pumps the loop before checking the overlay, the
 * blocks' records and the request the stub captured. ReqProbe gives a request with only the base
 * class's behaviour, and Blocks records what its blocks saw.
 */
#include "request/ReqBase.h"

#include "platform/foundation/Log.h"
#include "request/Requests.h"
#include "tests/request/RequestFixture.h"
#include "tests/support/DroppingServer.h"

using Kind = ui::ProgressOverlay::Kind;
using testsupport::StubServer;

namespace {

// A plain request for any server method, with the base class's own behaviour.
class ReqProbe : public ReqBase {
  public:
    // The name goes into action, which is both the server method the stub answers under and the
    // key tests use to look the captured request up.
    static std::shared_ptr<ReqProbe> create(std::string name) {
        auto r = std::shared_ptr<ReqProbe>(new ReqProbe());
        r->action = std::move(name);
        return r;
    }
};

// Which block ran, how often, and with what.
struct Blocks {
    // Tests expect the two counters to add up to exactly one after a single call, so a second run
    // of either block shows up as a total of two.
    int successes = 0;
    int failures = 0;
    // Overwritten on each failure run; it is true only when the failure block got a non-null
    // answer, which separates a server-reported failure from a call with no usable answer.
    bool failureHadAnswer = false;
    // A copy of the last answer either block received, so a test can compare it after the request
    // is gone.
    nlohmann::json answer;
    int total() const { return successes + failures; }

    // Both blocks capture this, so the Blocks must stay at the same address until its block has
    // run; send returns its copy only after pumping has finished.
    ReqBase::SuccessBlock success() {
        return [this](nlohmann::json& a) {
            ++successes;
            answer = a;
        };
    }
    ReqBase::FailureBlock failure() {
        return [this](nlohmann::json* a) {
            ++failures;
            failureHadAnswer = a != nullptr;
            // A null answer leaves the previous answer in place rather than clearing it.
            if (a)
                answer = *a;
        };
    }
};

// Gives the tests the fixture's stub server, overlay(), pumpUntil and pointAt.
class ReqBaseTest : public RequestFixture {
  protected:
    // Sends a GET of the probe and runs the loop until its block has run.
    Blocks send(const std::shared_ptr<ReqProbe>& req) {
        Blocks b;
        req->get(b.success(), b.failure());
        // Blocks may only run from the loop; a block run from inside get would already be counted
        // here.
        EXPECT_EQ(b.total(), 0) << "a block ran inside the call";
        pumpUntil([&] { return b.total() > 0; });
        return b;
    }
};

// The block a case must end in: success, failure carrying the parsed answer, or failure with a
// null answer.
enum class Road { Success, FailedAnswer, FailedNone };

// Mirrors the request's overlay switches in the order of the aggregate initialisers below; the
// member defaults match the defaults row.
struct Switches {
    bool noLoadingMsg = false;
    bool noSuccessMsg = true;
    bool noFailMsg = false;
    bool dismissManual = false;
    std::optional<std::string> successMsg;
    std::optional<std::string> loadingMsg;
};

// Before each case the overlay shows the status "其他", so an expected entry of untouched means the
// request never touched the overlay. atSend is read right after get returns and atEnd after the
// block has run; for example defaults with the bad answer show the loading status at send and an
// Info entry with the answer's msg "坏" at the end.
TEST_F(ReqBaseTest, OverlayAndMessagesFollowTheTable) {
    const nlohmann::json ok = {{"status", 0}, {"msg", "好"}, {"data", {{"id", 1}}}};
    const nlohmann::json bad = {{"status", -1}, {"msg", "坏"}};
    const nlohmann::json badNoMsg = {{"status", -2}};
    StubServer::Answer broken = StubServer::Answer::json(ok);
    // A well-formed success body sent with HTTP 500, so the status code alone makes it a failure
    // with no answer.
    broken.status = 500;
    // Parses as JSON, but as an array, not an object.
    const StubServer::Answer notObject = StubServer::Answer::json({1, 2});
    const ui::ProgressOverlay::Entry untouched{Kind::Status, "其他"};

    struct Case {
        const char* name;
        Switches sw;
        StubServer::Answer answer;
        ui::ProgressOverlay::Entry atSend;
        ui::ProgressOverlay::Entry atEnd;
        Road road;
    };
    // noLoadingMsg, noSuccessMsg, noFailMsg, dismissLoadingMsgManual, successMsg, loadingMsg
    const Switches defaults{false, true, false, false, std::nullopt, std::nullopt};
    const Switches successText{false, false, false, false, "发布成功", std::nullopt};
    const Switches answerText{false, false, false, false, std::nullopt, std::nullopt};
    // An empty successMsg falls back to the answer's own msg, so the expected success text is "好".
    const Switches emptySuccessText{false, false, false, false, "", std::nullopt};
    const Switches noLoading{true, true, false, false, std::nullopt, std::nullopt};
    const Switches manual{false, true, false, true, std::nullopt, std::nullopt};
    const Switches manualNoFail{false, true, true, true, std::nullopt, std::nullopt};
    const Switches noFail{false, true, true, false, std::nullopt, std::nullopt};
    const Switches noFailNoLoading{true, true, true, false, std::nullopt, std::nullopt};
    const Switches silent{true, true, true, false, std::nullopt, std::nullopt};
    const Switches ownLoading{false, true, false, false, std::nullopt, "提交中"};
    const ui::ProgressOverlay::Entry loading{Kind::Status, "加载中"};
    const ui::ProgressOverlay::Entry hidden{Kind::Hidden, ""};
    // On success, text is shown only when noSuccessMsg is off. On failure, the answer's msg is
    // shown when it is a string or a number (404 becomes "404") and the overlay is hidden when it
    // is missing, empty or an object. Calls with no usable answer show the fixed "网络错误". With
    // dismissLoadingMsgManual the loading status stays up after success, but a failure message
    // still replaces it and noFailMsg hides it.
    const Case cases[] = {
        {"success", defaults, StubServer::Answer::json(ok), loading, hidden, Road::Success},
        {"successText",
         successText,
         StubServer::Answer::json(ok),
         loading,
         {Kind::Success, "发布成功"},
         Road::Success},
        {"answerText",
         answerText,
         StubServer::Answer::json(ok),
         loading,
         {Kind::Success, "好"},
         Road::Success},
        {"emptySuccessText",
         emptySuccessText,
         StubServer::Answer::json(ok),
         loading,
         {Kind::Success, "好"},
         Road::Success},
        {"noLoading", noLoading, StubServer::Answer::json(ok), untouched, untouched, Road::Success},
        {"manual", manual, StubServer::Answer::json(ok), loading, loading, Road::Success},
        {"silentSuccess", silent, StubServer::Answer::json(ok), untouched, untouched,
         Road::Success},
        {"ownLoading",
         ownLoading,
         StubServer::Answer::json(ok),
         {Kind::Status, "提交中"},
         hidden,
         Road::Success},
        {"failed",
         defaults,
         StubServer::Answer::json(bad),
         loading,
         {Kind::Info, "坏"},
         Road::FailedAnswer},
        // No text to show: no empty box, the overlay only goes away.
        {"failedNoMsg", defaults, StubServer::Answer::json(badNoMsg), loading, hidden,
         Road::FailedAnswer},
        {"failedEmptyMsg", defaults, StubServer::Answer::json({{"status", -1}, {"msg", ""}}),
         loading, hidden, Road::FailedAnswer},
        {"failedObjectMsg", defaults,
         StubServer::Answer::json({{"status", -1}, {"msg", {{"text", "x"}}}}), loading, hidden,
         Road::FailedAnswer},
        {"failedNoMsgNoLoading", noLoading, StubServer::Answer::json(badNoMsg), untouched,
         untouched, Road::FailedAnswer},
        {"failedNumberMsg",
         defaults,
         StubServer::Answer::json({{"status", -1}, {"msg", 404}}),
         loading,
         {Kind::Info, "404"},
         Road::FailedAnswer},
        {"manualFailed",
         manual,
         StubServer::Answer::json(bad),
         loading,
         {Kind::Info, "坏"},
         Road::FailedAnswer},
        {"manualNoFail", manualNoFail, StubServer::Answer::json(bad), loading, hidden,
         Road::FailedAnswer},
        {"noFail", noFail, StubServer::Answer::json(bad), loading, hidden, Road::FailedAnswer},
        {"noFailNoLoading", noFailNoLoading, StubServer::Answer::json(bad), untouched, untouched,
         Road::FailedAnswer},
        {"callFailed", defaults, broken, loading, {Kind::Info, "网络错误"}, Road::FailedNone},
        {"callFailedNoFail", noFail, broken, loading, hidden, Road::FailedNone},
        {"callFailedSilent", noFailNoLoading, broken, untouched, untouched, Road::FailedNone},
        // A body that is not an object (empty included) is no usable answer.
        {"notObject", defaults, notObject, loading, {Kind::Info, "网络错误"}, Road::FailedNone},
        {"emptyBody",
         defaults,
         StubServer::Answer::text("", "application/json"),
         loading,
         {Kind::Info, "网络错误"},
         Road::FailedNone},
        {"nullBody",
         defaults,
         StubServer::Answer::text("null", "application/json"),
         loading,
         {Kind::Info, "网络错误"},
         Road::FailedNone},
        {"notObjectNoFail", noFail, notObject, loading, hidden, Road::FailedNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case answers under its own method name, so one stub holds every case's answer at
        // once.
        stub.answer(c.name, c.answer);
        // Resets the overlay to a known entry so the untouched cases can tell whether the request
        // changed it.
        overlay().showWithStatus("其他");
        auto req = ReqProbe::create(c.name);
        req->noLoadingMsg = c.sw.noLoadingMsg;
        req->noSuccessMsg = c.sw.noSuccessMsg;
        req->noFailMsg = c.sw.noFailMsg;
        req->dismissLoadingMsgManual = c.sw.dismissManual;
        req->successMsg = c.sw.successMsg;
        req->loadingMsg = c.sw.loadingMsg;
        Blocks b;
        req->get(b.success(), b.failure());
        // Checked before any pumping, so the loading status must be set synchronously inside get.
        EXPECT_EQ((ui::ProgressOverlay::Entry{overlay().kind(), overlay().text()}), c.atSend);
        // Dropping the test's only reference before pumping shows that completion does not depend
        // on the caller holding the request.
        req.reset();  // the call keeps its request alive
        pumpUntil([&] { return b.total() > 0; });
        EXPECT_EQ((ui::ProgressOverlay::Entry{overlay().kind(), overlay().text()}), c.atEnd);
        EXPECT_EQ(b.total(), 1);
        EXPECT_EQ(b.successes, c.road == Road::Success ? 1 : 0);
        // Holds for all three roads: false on success and on calls without an answer, true only
        // when the server answered with a failure.
        EXPECT_EQ(b.failureHadAnswer, c.road == Road::FailedAnswer);
        if (c.road == Road::Success) {
            // Only checked on success; the failure cases differ in answer or have none.
            EXPECT_EQ(b.answer, ok);
        }
    }
}

// A numeric status of zero or more succeeds, 1.5 included; text, booleans, null and a missing
// status fail even when they look like zero.
TEST_F(ReqBaseTest, StatusDecidesSuccess) {
    struct Case {
        const char* name;
        nlohmann::json answer;
        bool success;
    };
    const Case cases[] = {
        {"zero", {{"status", 0}}, true},
        {"one", {{"status", 1}}, true},
        {"two", {{"status", 2}}, true},
        {"seven", {{"status", 7}}, true},
        {"fraction", {{"status", 1.5}}, true},
        {"minusOne", {{"status", -1}}, false},
        {"minusTwo", {{"status", -2}}, false},
        {"beyond32Bits", {{"status", 2147483648LL}}, false},  // reads as a negative 32-bit value
        {"text", {{"status", "0"}}, false},
        {"missing", {{"msg", "x"}}, false},
        {"true", {{"status", true}}, false},
        {"false", {{"status", false}}, false},
        {"null", {{"status", nullptr}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stub.answer(c.name, c.answer);
        Blocks b = send(ReqProbe::create(c.name));
        EXPECT_EQ(b.total(), 1);
        EXPECT_EQ(b.successes == 1, c.success);
        // The whole answer reaches whichever block runs, failure blocks included, unchanged.
        EXPECT_EQ(b.answer, c.answer);
    }
}

// The success block gets a non-const reference, so it may edit the answer and move it out; the
// test checks the edit survives the move.
TEST_F(ReqBaseTest, SuccessBlockMayChangeTheAnswerInPlace) {
    stub.answer("find", {{"status", 0}, {"data", {{{"id", 1}, {"isLike", 0}}}}});
    nlohmann::json kept;
    auto req = ReqFind::create();
    bool done = false;
    req->get(
        [&](nlohmann::json& answer) {
            answer["data"][0]["isLike"] = 1;
            kept = std::move(answer);
            done = true;
        },
        nullptr);
    pumpUntil([&] { return done; });
    EXPECT_EQ(kept["data"][0]["isLike"], 1);
}

// The captured lines are the base address plus method and query in the record's field order, with
// key, vcode, ovcode, pwd, access_token and code shown as *** and other values unescaped, so "a b"
// keeps its space.
TEST_F(ReqBaseTest, LogLineShowsTheAddressWithSecretsRedacted) {
    stub.answer("find_info", {{"status", 0}});
    stub.answer("update_mobile", {{"status", 0}});
    foundation::LogCapture log;
    auto info = ReqFindInfo::create();
    info->p->m_id = "5";
    info->p->m_key = "K";
    Blocks b1;
    info->get(b1.success(), b1.failure());

    auto mobile = ReqUpdateMobile::create();
    mobile->p->m_key = "K";
    mobile->p->m_mobile = "13800000000";
    mobile->p->m_vcode = "1234";
    mobile->p->m_omobile = "13900000000";
    mobile->p->m_ovcode = "5678";
    Blocks b2;
    mobile->post(b2.success(), b2.failure());

    auto login = ReqLogin::create();
    login->p->m_uid = "a b";
    login->p->m_pwd = "D1GEST";
    Blocks b3;
    login->get(b3.success(), b3.failure());

    const std::string base = stub.baseAddress();
    // Compared before any pumping, so the line is logged when the call is made, not when it
    // completes.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               base + "find_info?id=5&key=***",
                               base + "update_mobile?key=***&mobile=13800000000&vcode=***&"
                                      "omobile=13900000000&ovcode=***",
                               base + "login?uid=a b&pwd=***",
                           }));
    // Second guard: no secret value may follow an "=" anywhere in the captured lines.
    for (auto* text : {"K", "1234", "5678", "D1GEST"})
        for (auto& line : log.lines())
            EXPECT_EQ(line.find(std::string("=") + text), std::string::npos);

    auto qq = ReqQQAppBind::create();
    qq->p->m_access_token = "TOKEN";
    auto wx = ReqWeChatAppLogin::create();
    wx->p->m_code = "CODE";
    Blocks b4, b5;
    qq->get(b4.success(), b4.failure());
    wx->get(b5.success(), b5.failure());
    EXPECT_TRUE(log.contains("qq_app_bind?access_token=***"));
    EXPECT_TRUE(log.contains("wechat_app_login?code=***"));
    // Waits for all five calls so that none is still in flight when the fixture ends.
    pumpUntil([&] { return b1.total() && b2.total() && b3.total() && b4.total() && b5.total(); });
    // The server still gets the real values.
    EXPECT_EQ(stub.lastRequest("login")->param("pwd"), "D1GEST");
}

// postData sends the bytes as the body to a path with a double slash before the method name,
// unlike the single slash multipart uses, and puts the parameters in the query with +, /, space, =
// and & percent-encoded.
TEST_F(ReqBaseTest, RawBodyGoesToTheDoubleSlashAddressWithEscapedValues) {
    stub.answer("update_icon", {{"status", 0}});
    auto req = ReqUpdateIcon::create();
    req->p->m_key = "K+/ =&x";
    // The bytes include a NUL, so the length is given explicitly to keep everything after it; the
    // body must arrive byte for byte.
    const std::string jpeg("\xff\xd8\xff\xe0jpeg\0data", 13);
    Blocks b;
    req->postData(jpeg, b.success(), b.failure());
    pumpUntil([&] { return b.total() > 0; });
    EXPECT_EQ(b.successes, 1);
    auto r = stub.lastRequest("update_icon");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->method, "POST");
    EXPECT_EQ(r->path, "/dovrel/servapi//update_icon");
    EXPECT_EQ(r->query, "key=K%2B%2F%20%3D%26x");
    // The stub decodes the query back, proving the encoding round-trips to the original value.
    EXPECT_EQ(r->queryItems, (StubServer::Pairs{{"key", "K+/ =&x"}}));
    EXPECT_EQ(r->body, jpeg);
}

// With no parameters there is no query at all, not an empty key list.
TEST_F(ReqBaseTest, RawBodyWithoutParametersHasNoQuery) {
    stub.answer("update_icon", {{"status", 0}});
    Blocks b;
    ReqUpdateIcon::create()->postData("x", b.success(), b.failure());
    pumpUntil([&] { return b.total() > 0; });
    EXPECT_EQ(stub.lastRequest("update_icon")->query, "");
}

TEST_F(ReqBaseTest, MultipartSendsTheFieldsAndTheBlocksParts) {
    stub.answer("upload", {{"status", 0}});
    // Covers both ways in: the multiPart helper, and setting method to "MPART" with the block and
    // callbacks set directly before sendRequest; both must produce the same request.
    for (const char* spelling : {"MULTIPART", "MPART"}) {
        SCOPED_TRACE(spelling);
        // Clears captured requests so lastRequest sees only this iteration's call.
        stub.clearRequests();
        auto req = ReqProbe::create("upload");
        Blocks b;
        if (std::string(spelling) == "MULTIPART") {
            req->multiPart(
                [](net::MultipartFormData& form) {
                    form.appendPart("icon", "JPEG", "icon.jpg", "image/jpeg");
                },
                b.success(), b.failure());
        } else {
            req->method = spelling;
            req->multiPartBC = [](net::MultipartFormData& form) {
                form.appendPart("icon", "JPEG", "icon.jpg", "image/jpeg");
            };
            req->successCB = b.success();
            req->failureCB = b.failure();
            // sendRequest dispatches on method, so the fields set above are all the call needs.
            req->sendRequest();
        }
        pumpUntil([&] { return b.total() > 0; });
        EXPECT_EQ(b.successes, 1);
        auto r = stub.lastRequest("upload");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->path, "/dovrel/servapi/upload");
        EXPECT_TRUE(r->contentType.starts_with("multipart/form-data"));
        ASSERT_EQ(r->parts.size(), 1u);
        EXPECT_EQ(r->parts[0].name, "icon");
        EXPECT_EQ(r->parts[0].data, "JPEG");
        EXPECT_EQ(r->parts[0].fileName, "icon.jpg");
    }
}

// post puts the parameters in a form body in the record's order, leaving the query empty; the
// non-ASCII text and the & arrive intact.
TEST_F(ReqBaseTest, PostSendsTheParametersAsAForm) {
    stub.answer("commnet_find", {{"status", 0}});
    auto req = ReqCommnetFind::create();
    req->p->m_id = "9";
    req->p->m_key = "K";
    req->p->m_msg = "好看 & 推荐";
    Blocks b;
    req->post(b.success(), b.failure());
    pumpUntil([&] { return b.total() > 0; });
    auto r = stub.lastRequest("commnet_find");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->method, "POST");
    EXPECT_EQ(r->form, (StubServer::Pairs{{"id", "9"}, {"key", "K"}, {"msg", "好看 & 推荐"}}));
    EXPECT_EQ(r->query, "");
}

// Every way a call can go wrong still ends in exactly one block, the failure block with none.
TEST_F(ReqBaseTest, EveryFailedCallEndsInOneFailureBlock) {
    StubServer::Answer slow = StubServer::Answer::json({{"status", 0}});
    // The 2 second delay outlasts the 0.3 second timeout set below, so the timeout fires first.
    slow.delay = 2.0;
    stub.answer("slow", slow);
    stub.answer("notJson", StubServer::Answer::text("<html>busy</html>", "text/html"));
    stub.answer("empty", StubServer::Answer::text("", "application/json"));
    stub.answer("number", StubServer::Answer::json(7));
    // Set on the shared request object, so the shorter timeout applies to every later call in this
    // test.
    getComObj()->reqObj->setTimeoutInterval(0.3);
    for (const char* name : {"slow", "notJson", "empty", "number"}) {
        SCOPED_TRACE(name);
        Blocks b = send(ReqProbe::create(name));
        EXPECT_EQ(b.successes, 0);
        EXPECT_EQ(b.failures, 1);
        EXPECT_FALSE(b.failureHadAnswer);
    }

    // Nothing listens on this port, so the connection is refused; with the default switches the
    // overlay ends on the fixed "网络错误" text.
    pointAt(StubServer::refusingPort());
    Blocks refused = send(ReqProbe::create("me"));
    EXPECT_EQ(refused.failures, 1);
    EXPECT_FALSE(refused.failureHadAnswer);
    EXPECT_EQ(overlay().kind(), Kind::Info);
    EXPECT_EQ(overlay().text(), "网络错误");
}

// The server may have acted on a call whose kept-alive connection it dropped: posts and gets
// alike (orders and addresses are made by gets) end in "网络错误" and are never sent again.
TEST_F(ReqBaseTest, ACallDroppedWithItsConnectionIsNotSentAgain) {
    struct Case {
        const char* name;
        std::function<void(Blocks&)> send;
    };
    const Case cases[] = {
        {"post",
         [](Blocks& b) {
             auto req = ReqFeedBack::create();
             req->p->m_key = "K1";
             req->p->m_msg = "座位太挤";
             req->post(b.success(), b.failure());
         }},
        {"get",
         [](Blocks& b) {
             auto req = ReqPrepayMovie::create();
             req->p->m_id = "S1";
             req->p->m_key = "K1";
             req->p->m_seat = "5_6";
             req->get(b.success(), b.failure());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server per case: it answers the first request and then drops the kept-alive
        // connection when the second arrives.
        testsupport::DroppingServer dropping;
        pointAt(dropping.port());
        Blocks first;
        c.send(first);
        pumpUntil([&] { return first.total() > 0; });
        ASSERT_EQ(first.successes, 1) << "the connection is open and kept alive";
        Blocks second;
        c.send(second);
        pumpUntil([&] { return second.total() > 0; });
        // Runs the loop a little longer so a resend that came after the failure block would still
        // reach the server before counting.
        foundation::RunLoop::main().runUntil([] { return false; }, 0.1);
        EXPECT_EQ(second.failures, 1);
        EXPECT_EQ(overlay().text(), "网络错误");
        // Exactly two request lines means the dropped call was not retried.
        EXPECT_EQ(dropping.requestLines().size(), 2u) << "sent again on a new connection";
    }
}

// "PUT" is not a method sendRequest handles, so nothing reaches the stub and neither block runs
// within 0.1 seconds.
TEST_F(ReqBaseTest, UnknownMethodSendsNothingAndRunsNoBlock) {
    stub.answer("me", {{"status", 0}});
    auto req = ReqProbe::create("me");
    Blocks b;
    req->method = "PUT";
    req->successCB = b.success();
    req->failureCB = b.failure();
    req->sendRequest();
    foundation::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(b.total(), 0);
    EXPECT_EQ(stub.requestCount("me"), 0u);
}

// The success text must already be on the overlay when the success block reads it.
TEST_F(ReqBaseTest, MessageShowsBeforeTheBlockRuns) {
    stub.answer("find_ok", {{"status", 0}, {"msg", "ok"}});
    auto req = ReqFindOk::create();
    req->noSuccessMsg = false;
    req->successMsg = "点赞成功";
    ui::ProgressOverlay::Entry seen;
    bool done = false;
    req->get(
        [&](nlohmann::json&) {
            seen = {overlay().kind(), overlay().text()};
            done = true;
        },
        nullptr);
    pumpUntil([&] { return done; });
    EXPECT_EQ(seen, (ui::ProgressOverlay::Entry{Kind::Success, "点赞成功"}));
}

}  // namespace
