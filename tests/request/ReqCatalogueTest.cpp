#include "request/Requests.h"

#include "common/ComValue.h"
#include "tests/request/RequestFixture.h"

using testsupport::StubServer;

namespace {

class ReqCatalogueTest : public RequestFixture {
  protected:
    // Sends the request with GET and returns what reached the server.
    StubServer::Request sent(const std::shared_ptr<ReqBase>& req) {
        const std::string name = *req->action;
        stub.answer(name, {{"status", 0}});
        bool done = false;
        req->get([&](nlohmann::json&) { done = true; }, [&](nlohmann::json*) { done = true; });
        pumpUntil([&] { return done; });
        auto r = stub.lastRequest(name);
        EXPECT_TRUE(r);
        return r.value_or(StubServer::Request{});
    }
};

TEST_F(ReqCatalogueTest, BindingServerMethodNames) {
    const std::pair<std::shared_ptr<ReqBase>, const char*> cases[] = {
        {ReqIsFav::create(), "ifFav"},
        {ReqFeedBack::create(), "comment_feedback"},
        {ReqCommnetFind::create(), "commnet_find"},
        {ReqTicket0::create(), "ticket0"},
        {ReqAreaList0::create(), "area_list_0"},
        {ReqMyFav::create(), "myfav"},
        {ReqPayZFBPlay::create(), "payzfb_play"},
        {ReqPayDV::create(), "paydv"},
    };
    for (auto& [req, name] : cases)
        EXPECT_EQ(req->action, name);
}

TEST_F(ReqCatalogueTest, AbsentFieldsAreLeftOutAndEmptyOnesSent) {
    auto reg = ReqRegister::create();
    reg->p->m_mobile = "13800000000";
    reg->p->m_vcode = "";
    reg->p->m_pwd = "D";
    EXPECT_EQ(sent(reg).queryItems,
              (StubServer::Pairs{{"mobile", "13800000000"}, {"vcode", ""}, {"pwd", "D"}}));

    auto content = ReqContent::create();
    content->p->m_page = "2";
    content->p->m_id = "31";
    EXPECT_EQ(sent(content).queryItems, (StubServer::Pairs{{"id", "31"}, {"page", "2"}}));

    // No user signed in: the key stays absent.
    auto find = ReqFind::create();
    find->p->m_key = getComObj()->userKey();
    find->p->m_tag = "1";
    find->p->m_page = "1";
    EXPECT_EQ(sent(find).queryItems, (StubServer::Pairs{{"tag", "1"}, {"page", "1"}}));
}

TEST_F(ReqCatalogueTest, ParametersFollowTheRecordsOrderNotTheFillingOrder) {
    auto req = ReqPrepayPlay::create();
    req->p->m_count = "2";
    req->p->m_key = "K";
    req->p->m_price = "p1";
    req->p->m_time = "t1";
    req->p->m_id = "7";
    EXPECT_EQ(sent(req).query, "id=7&time=t1&price=p1&key=K&count=2");
}

TEST_F(ReqCatalogueTest, RecordsWithoutFieldsSendNoParameters) {
    EXPECT_EQ(sent(ReqAreaList0::create()).query, "");
    EXPECT_EQ(sent(ReqBannerCodeList::create()).query, "");
}

TEST_F(ReqCatalogueTest, RegFlagOnlyWhenTheSenderSetsIt) {
    auto fromRegistration = ReqSendVCode::create();
    fromRegistration->p->m_mobile = "13800000000";
    fromRegistration->p->m_reg = "1";
    EXPECT_EQ(sent(fromRegistration).queryItems,
              (StubServer::Pairs{{"mobile", "13800000000"}, {"reg", "1"}}));

    auto fromRecovery = ReqSendVCode::create();
    fromRecovery->p->m_mobile = "13800000000";
    EXPECT_EQ(sent(fromRecovery).queryItems, (StubServer::Pairs{{"mobile", "13800000000"}}));
}

TEST_F(ReqCatalogueTest, ValuesCopiedFromAnAnswerAreSentAsTheyCame) {
    const nlohmann::json coupon = {{"type", 0}, {"id", 15}};
    const nlohmann::json order = {{"id", "A-15"}};
    auto req = ReqUpdatePrepayPlay::create();
    req->p->m_id = textValue(order["id"]);
    req->p->m_ticket = textValue(coupon["type"]) + "_" + textValue(coupon["id"]);
    auto r = sent(req);
    EXPECT_EQ(r.queryItems, (StubServer::Pairs{{"id", "A-15"}, {"ticket", "0_15"}}));

    auto area = ReqAreaList1::create();
    area->p->m_id = textValue(nlohmann::json(15));
    EXPECT_EQ(sent(area).query, "id=15");
}

TEST_F(ReqCatalogueTest, EachRequestOwnsItsRecord) {
    auto first = ReqMe::create();
    auto second = ReqMe::create();
    first->p->m_key = "A";
    EXPECT_FALSE(second->p->m_key);
    EXPECT_NE(first->p, second->p);
}

}  // namespace
