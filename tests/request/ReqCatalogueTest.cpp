/*
 * Checks every request class against the server method and parameter keys it must produce, and how
 * a request's record becomes its parameters. The ROW macro builds one CatalogueRow per class,
 * filling each listed field with its own key's name, so prepareRequest must yield key=key pairs in
 * the listed order, and dividing the record's size by the size of one optional string checks that
 * the row lists every field. The other tests send through sent() and inspect what reached the
 * stub: absent fields are left out, empty ones sent, and order follows the record rather than the
 * filling.
 */
#include "request/Requests.h"

#include "common/ComValue.h"
#include "tests/request/RequestFixture.h"

using testsupport::StubServer;

namespace {

class ReqCatalogueTest : public RequestFixture {
  protected:
    // Sends the request with GET and returns what reached the server.
    StubServer::Request sent(const std::shared_ptr<ReqBase>& req) {
        // action is dereferenced, so the request must already have its method set.
        const std::string name = *req->action;
        // A status of 0 makes the stub's answer a success for every class.
        stub.answer(name, {{"status", 0}});
        bool done = false;
        // Both blocks set done, so a failed call still ends the pump instead of leaving it to
        // wait.
        req->get([&](nlohmann::json&) { done = true; }, [&](nlohmann::json*) { done = true; });
        pumpUntil([&] { return done; });
        auto r = stub.lastRequest(name);
        EXPECT_TRUE(r);
        // When nothing was captured the EXPECT above fails and an empty Request is returned, so
        // later comparisons fail instead of touching a missing value.
        return r.value_or(StubServer::Request{});
    }
};

// One row per request class: its server method and its keys in the order they are sent. Each
// row fills every field of the record with its own key's name; a missing field does not compile,
// an extra one changes the record's size.
struct CatalogueRow {
    const char* name;
    const char* method;
    std::vector<std::string> keys;
    std::function<std::shared_ptr<ReqBase>()> filled;
    std::size_t recordSize;
};

// Splits the stringified key list on commas, skipping the spaces after each one. For "uid, pwd"
// the first comma is at 3, giving "uid", and the next start is 5, giving "pwd"; an empty list
// gives no keys.
std::vector<std::string> keysOf(const std::string& list) {
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < list.size();) {
        std::size_t comma = std::min(list.find(',', at), list.size());
        keys.push_back(list.substr(at, comma - at));
        // Past the end find_first_not_of returns npos, which min clamps to the size to end the
        // loop.
        at = std::min(list.find_first_not_of(' ', comma + 1), list.size());
    }
    return keys;
}

template <class Req, class Fill>
CatalogueRow catalogueRow(const char* name, const char* method, const char* keys, Fill fill) {
    // Each call creates a fresh request and fills its record, so rows share no state.
    auto filled = [fill] {
        auto req = Req::create();
        fill(*req->p);
        return std::static_pointer_cast<ReqBase>(req);
    };
    // sizeof does not evaluate its operand, so this create is never called; only the record's type
    // is measured.
    return {name, method, keysOf(keys), filled, sizeof(*Req::create()->p)};
}

// Assigns each field its own key's name, for example m_key = "key".
#define FILL_FIELD(key) record.m_##key = #key;
// #Req names the row for the trace and #__VA_ARGS__ turns the keys into the list keysOf splits.
// __VA_OPT__ adds the comma only when keys are given, so a class with no fields expands to
// DOVREL_FOR_EACH(FILL_FIELD) and [[maybe_unused]] keeps the untouched record from warning.
#define ROW(Req, serverMethod, ...)                                                         \
    catalogueRow<Req>(#Req, serverMethod, #__VA_ARGS__, []([[maybe_unused]] auto& record) { \
        DOVREL_FOR_EACH(FILL_FIELD __VA_OPT__(, ) __VA_ARGS__)                              \
    })

TEST_F(ReqCatalogueTest, EveryRequestClassSendsItsMethodWithItsKeysInOrder) {
    const CatalogueRow rows[] = {
        ROW(ReqLogin, "login", uid, pwd),
        ROW(ReqQQAppLogin, "qq_app_login", access_token),
        ROW(ReqWeChatAppLogin, "wechat_app_login", code),
        ROW(ReqQQAppBind, "qq_app_bind", key, access_token),
        ROW(ReqWeChatAppBind, "wechat_app_bind", key, code),
        ROW(ReqMe, "me", key),
        ROW(ReqSendVCode, "send_vcode", mobile, reg),
        ROW(ReqVerifyVCode, "verify_vcode", mobile, vcode),
        ROW(ReqRegister, "register", mobile, vcode, pwd, model),
        ROW(ReqResetPassword, "reset_password", mobile, vcode, pwd),
        ROW(ReqUpdatePassword, "update_password", key, pwd, opwd),
        ROW(ReqUpdateMobile, "update_mobile", key, mobile, vcode, omobile, ovcode),
        ROW(ReqUpdateNickname, "update_nickname", key, nickname),
        ROW(ReqUpdateSexual, "update_sexual", key, sexual),
        ROW(ReqUpdateIcon, "update_icon", key),
        ROW(ReqFeedBack, "comment_feedback", key, msg),
        ROW(ReqMyFav, "myfav", key),
        ROW(ReqContent, "content", q, t, s, pt, id, page),
        ROW(ReqContentInfo, "content_info", id, type),
        ROW(ReqContentComment, "content_comment", id),
        ROW(ReqIsFav, "ifFav", key, id),
        ROW(ReqFavContent, "fav_content", id, key, type),
        ROW(ReqPlaceDate, "place_date", id),
        ROW(ReqPlaceList, "place_list", id, date, pt, area),
        ROW(ReqPlaceMovies, "place_movies", id),
        ROW(ReqPlaceMovieDate, "place_movie_date", placeid, movieid),
        ROW(ReqPlayList, "play_list", placeid, movieid, date),
        ROW(ReqGetSeat, "get_seat", id),
        ROW(ReqPrepayMovie, "prepay_movie", id, key, seat),
        ROW(ReqPlayTicket, "play_ticket", id),
        ROW(ReqPrepayPlay, "prepay_play", id, time, price, key, count),
        ROW(ReqOrderInfo, "order_info", key, id, type),
        ROW(ReqOrderList, "order_list", key),
        ROW(ReqCancelPrepayMovie, "cancel_prepay_movie", id),
        ROW(ReqUpdatePrepayMovie, "update_prepay_movie", id, key, ticket),
        ROW(ReqUpdatePrepayPlay, "update_prepay_play", id, key, ticket),
        ROW(ReqPayWX, "paywx", id, key, tel),
        ROW(ReqPayWXPlay, "paywx_play", id, key, sendmode, addr, tel, name),
        ROW(ReqPayZFB, "payzfb", id, key, tel),
        ROW(ReqPayZFBPlay, "payzfb_play", id, key, sendmode, addr, tel, name),
        ROW(ReqTicket0, "ticket0", key),
        ROW(ReqTicket1, "ticket1", key),
        ROW(ReqAddTicket, "add_ticket", id, key),
        ROW(ReqCodeList, "code_list", key),
        ROW(ReqCodeDetail, "code_detail", key, id),
        ROW(ReqAddrList, "addr_list", key),
        ROW(ReqAddAddr, "add_addr", key, name, addr, tel, area),
        ROW(ReqUpdateAddr, "update_addr", id, key, name, addr, tel, area),
        ROW(ReqDeleteAddr, "delete_addr", id, key),
        ROW(ReqAreaList0, "area_list_0"),
        ROW(ReqAreaList1, "area_list_1", id),
        ROW(ReqAreaList2, "area_list_2", id),
        ROW(ReqFind, "find", key, tag, page),
        ROW(ReqBannerCodeList, "banner_code_list"),
        ROW(ReqBanners, "banners", code),
        ROW(ReqFindInfo, "find_info", id, key),
        ROW(ReqFindInfoComment, "find_info_comment", id),
        ROW(ReqFindOk, "find_ok", id, key),
        ROW(ReqCommnetFind, "commnet_find", id, key, msg),
        ROW(ReqCommentContent, "comment_content", id, key, type, msg),
        ROW(ReqFavFind, "fav_find", id, key),
        ROW(ReqFindInfoList, "find_info_list", id),
        ROW(ReqPayDV, "paydv", id, key, tel),
        ROW(ReqPayDVPlay, "paydv_play", id, key, sendmode, addr, tel, name),
        ROW(ReqPlaceAreaList, "place_area_list", id, date),
        ROW(ReqPlayPrice, "play_price", id, time),
    };
    for (const CatalogueRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto req = row.filled();
        EXPECT_EQ(req->action, row.method);
        // prepareRequest builds params from the record without sending anything.
        req->prepareRequest();
        net::Params expected;
        for (const auto& key : row.keys)
            expected.emplace_back(key, key);
        EXPECT_EQ(req->params, expected);
        // For example ReqLogin's record of two optional strings gives a size of twice one optional
        // string, so fields is 2, matching its two keys.
        const std::size_t fields = row.recordSize / sizeof(std::optional<std::string>);
        EXPECT_EQ(fields, row.keys.size()) << "fields the row does not list";
    }
}

// An empty string is a value and is sent, while a field never set is left out, as vcode and the
// unset fields show.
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
    // userKey gives no value here, so the assignment leaves m_key empty and key is not sent.
    find->p->m_key = getComObj()->userKey();
    find->p->m_tag = "1";
    find->p->m_page = "1";
    EXPECT_EQ(sent(find).queryItems, (StubServer::Pairs{{"tag", "1"}, {"page", "1"}}));
}

// The query follows the record's declaration order, id, time, price, key, count, even though the
// fields were filled in nearly the reverse order.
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
    // Records without fields produce no query at all.
    EXPECT_EQ(sent(ReqAreaList0::create()).query, "");
    EXPECT_EQ(sent(ReqBannerCodeList::create()).query, "");
}

// reg is sent only when the caller sets it, not for every send_vcode call.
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

// textValue gives a JSON string's text without quotes and a number's digits, so the id stays
// "A-15" and the ticket becomes "0_15".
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

// Each create makes its own record, so filling one request leaves another's fields empty.
TEST_F(ReqCatalogueTest, EachRequestOwnsItsRecord) {
    auto first = ReqMe::create();
    auto second = ReqMe::create();
    first->p->m_key = "A";
    EXPECT_FALSE(second->p->m_key);
    EXPECT_NE(first->p, second->p);
}

}  // namespace
