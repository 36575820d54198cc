/*
 * Checks the performance methods against the server's sample plans: play_ticket lists a
 * performance's times and prices with the tickets left ("stores"), and prepay_play places an
 * unpaid order that takes tickets from that stock. The tests cover refused requests, a time that
 * has started, pickup payment and an unpaid order running out of time. They move the fixture's
 * clock `now` and read stores back through play_ticket after each step.
 */
#include <gtest/gtest.h>

#include <string>

#include "devserver/SampleDays.h"
#include "tests/devserver/BooksFixture.h"

namespace {

// The stand-in server with its performance plans, on a clock the test moves.
class PlayMethodsTest : public BooksTest {
  protected:
    // Always sends the fixture user's key.
    json prepay(const std::string& play, const std::string& time, const std::string& price,
                const std::string& count) {
        return get(
            "prepay_play",
            {{"id", play}, {"time", time}, {"price", price}, {"key", key}, {"count", count}});
    }
    // "stores" of a price of the plan, read as the application reads it.
    json stores(const std::string& play, const std::string& priceId) {
        const json plan = get("play_ticket", {{"id", play}});
        for (const auto& p : plan["data"]["prices"]) {
            if (p["id"] == priceId)
                return p["stores"];
        }
        return nullptr;
    }
};

TEST_F(PlayMethodsTest, PlansOfTheSamplePerformances) {
    auto plan = get("play_ticket", {{"id", "201"}});
    ASSERT_EQ(plan["status"], 0) << plan.dump();
    const json& data = plan["data"];
    ASSERT_EQ(data["times"].size(), 3u);
    EXPECT_EQ(data["times"][0], json({{"id", "201-t1"}, {"time", "202612201430"}}));
    ASSERT_EQ(data["prices"].size(), 3u);
    // Prices are in cents: 18000 is 180.00.
    EXPECT_EQ(data["prices"][0], json({{"id", "201-p1"}, {"price", 18000}, {"stores", 40}}));
    EXPECT_EQ(data["prices"][1]["stores"], 2) << "little left";
    EXPECT_EQ(data["prices"][2]["stores"], 0) << "sold out";

    EXPECT_EQ(stores("202", "202-p1"), "40") << "numbers sent as text";
    EXPECT_EQ(get("play_ticket", {{"id", "207"}})["data"]["prices"][0],
              json({{"id", "207-p1"}, {"price", 12000}, {"stores", 10}}));
    const json soldOut = get("play_ticket", {{"id", "223"}});
    for (const auto& p : soldOut["data"]["prices"])
        EXPECT_EQ(p["stores"], 0) << "every price of 223 is sold out";
    auto none = get("play_ticket", {{"id", "224"}});
    EXPECT_EQ(none["status"], 0);
    EXPECT_TRUE(none["data"]["times"].empty()) << "no plan";
    expectFailure(get("play_ticket", {{"id", "222"}}), "该演出暂停售票");
    expectFailure(get("play_ticket", {{"id", "101"}}), "演出不存在");
}

TEST_F(PlayMethodsTest, AnOrderTakesItsTicketsFromTheStock) {
    auto placed = prepay("201", "201-t2", "201-p1", "3");
    ASSERT_EQ(placed["status"], 0) << placed.dump();
    const json& order = placed["data"];
    EXPECT_FALSE(order.contains("seat")) << "a performance order";
    EXPECT_EQ(order["paytype"], "未支付");
    EXPECT_EQ(order["timeout"], 900);
    // Three tickets at 180.00 give 540.0, and 540.00 as text.
    EXPECT_EQ(order["price"], 540.0);
    EXPECT_EQ(order["payprice"], "540.00");
    EXPECT_EQ(order["title"], "老街坊");
    EXPECT_EQ(order["place"], "岚渡东直门剧场");
    EXPECT_EQ(order["ticketPlaces"].size(), 2u);
    EXPECT_EQ(order["username"], "小多");
    // The three tickets leave 40 - 3 = 37.
    EXPECT_EQ(stores("201", "201-p1"), 37);
    auto info = get("order_info", {{"key", key}, {"id", order["id"]}, {"type", "1"}});
    EXPECT_EQ(info["data"]["title"], "老街坊");

    // An order left unpaid until its time runs out gives its tickets back.
    now += 901;
    EXPECT_EQ(stores("201", "201-p1"), 40);
}

TEST_F(PlayMethodsTest, Failures) {
    struct Case {
        const char* name;
        const char* play;
        const char* time;
        const char* price;
        const char* count;
        const char* msg;
    };
    // Counts of 5, 0 and "2x" are all refused with one message. A time or price id must belong to
    // the performance asked for.
    const Case cases[] = {
        {"more than left", "201", "201-t1", "201-p2", "3", "该票价当前余票不足"},
        {"sold out", "201", "201-t1", "201-p3", "1", "该票价当前余票不足"},
        {"five", "201", "201-t1", "201-p1", "5", "购票数量有误"},
        {"none", "201", "201-t1", "201-p1", "0", "购票数量有误"},
        {"not a number", "201", "201-t1", "201-p1", "2x", "购票数量有误"},
        {"another's time", "201", "202-t1", "201-p1", "1", "请选择演出时间"},
        {"another's price", "201", "201-t1", "202-p1", "1", "请选择演出票价"},
        {"refused", "222", "222-t1", "222-p1", "1", "该演出暂停售票"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFailure(prepay(c.play, c.time, c.price, c.count), c.msg);
    }
    // The refused requests took nothing: 201-p2 still has 2.
    EXPECT_EQ(stores("201", "201-p2"), 2) << "nothing was taken";
    // The same request without a key answers status -2.
    EXPECT_EQ(
        get("prepay_play",
            {{"id", "201"}, {"time", "201-t1"}, {"price", "201-p1"}, {"count", "1"}})["status"],
        -2);
}

// A time that has begun is neither offered nor sold; the performance's later times still are.
TEST_F(PlayMethodsTest, AStartedTimeIsNoLongerSold) {
    ASSERT_EQ(prepay("207", "207-t1", "207-p1", "1")["status"], 0);
    // Moves the clock to 207-t1's start; that time is then refused and dropped from the plan,
    // leaving two times headed by 207-t2.
    now = *devserver::SampleDays::localTime("202612191430");
    expectFailure(prepay("207", "207-t1", "207-p1", "1"), "该场次已停止售票");
    const json times = get("play_ticket", {{"id", "207"}})["data"]["times"];
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0]["id"], "207-t2");
    EXPECT_EQ(prepay("207", "207-t2", "207-p1", "1")["status"], 0);
}

// Pickup only where the performance has a place to pick the tickets up from.
TEST_F(PlayMethodsTest, PickupNeedsAPickupPlace) {
    auto payPickup = [this](const json& order) {
        return get("paywx_play", {{"key", key},
                                  {"id", order["id"]},
                                  {"sendmode", "1"},
                                  {"name", "小多"},
                                  {"tel", "13800001227"}});
    };
    // These performances have no pickup place: orders list none, pickup payment is refused and an
    // electronic ticket is accepted.
    for (const char* play : {"203", "205", "214", "216"}) {
        SCOPED_TRACE(play);
        const std::string id = play;
        auto placed = prepay(id, id + "-t3", id + "-p1", "1");
        if (placed["status"] != 0)  // 214 has one time only
            placed = prepay(id, id + "-t1", id + "-p1", "1");
        ASSERT_EQ(placed["status"], 0) << placed.dump();
        EXPECT_TRUE(placed["data"]["ticketPlaces"].empty());
        expectFailure(payPickup(placed["data"]), "该演出不支持自取");
        EXPECT_EQ(get("paywx_play", {{"key", key},
                                     {"id", placed["data"]["id"]},
                                     {"sendmode", "2"},
                                     {"tel", "13800001227"}})["status"],
                  0)
            << "an electronic ticket instead";
    }
    // 207 has pickup places, so pickup payment is accepted there.
    auto withPlaces = prepay("207", "207-t2", "207-p1", "1");
    EXPECT_EQ(payPickup(withPlaces["data"])["status"], 0);
    // The waiting sample order at 人民大道大剧场 names the places its performances there name.
    auto sample = get("order_info", {{"key", key}, {"id", "P90002"}, {"type", "1"}});
    // A new order for 202 names the same place and pickup places as the sample order P90002.
    auto there = prepay("202", "202-t3", "202-p1", "1");
    EXPECT_EQ(sample["data"]["place"], there["data"]["place"]);
    EXPECT_EQ(sample["data"]["ticketPlaces"], there["data"]["ticketPlaces"]);
}

}  // namespace
