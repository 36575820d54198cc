/*
 * Checks the seat methods against the server's sample halls. get_seat returns a unit price and a
 * seat map, text with rows separated by ';' and positions by ','. A position is '_' for an aisle,
 * or a seat id and a state after ':', 0 when free. prepay_movie reserves seats as an unpaid movie
 * order that a cancel or the 900-second timeout releases. The tests move the fixture's clock
 * `now`, and a second user key checks that a reservation blocks other users.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/SampleDays.h"
#include "tests/devserver/BooksFixture.h"

namespace {

// The stand-in server with its sample halls, on a clock the test moves.
class SeatMethodsTest : public BooksTest {
  protected:
    // Returns "" when the reply has no map.
    std::string map(const std::string& showing) {
        return get("get_seat", {{"id", showing}})["data"].value("map", "");
    }
    json prepay(const std::string& showing, const std::string& seats, const std::string& k) {
        return get("prepay_movie", {{"id", showing}, {"key", k}, {"seat", seats}});
    }
    // The state field of a seat in a seat-map string; -1 when the seat is not there.
    static int stateOf(const std::string& map, const std::string& seatId) {
        auto at = map.find(seatId + ":");
        if (at == std::string::npos || (at > 0 && map[at - 1] != ',' && map[at - 1] != ';'))
            return -1;
        auto end = map.find_first_of(",;", at);
        std::string position = map.substr(at, end == std::string::npos ? end : end - at);
        return std::stoi(position.substr(position.rfind(':') + 1));
    }
    // Splits with getline: a trailing separator adds no empty last part, and empty text gives no
    // parts.
    static std::vector<std::string> split(const std::string& text, char sep) {
        std::vector<std::string> parts;
        std::stringstream in(text);
        for (std::string part; std::getline(in, part, sep);)
            parts.push_back(part);
        return parts;
    }
};

TEST_F(SeatMethodsTest, HallsOfTheSampleShowings) {
    auto standard = get("get_seat", {{"id", "5001"}});
    ASSERT_EQ(standard["status"], 0) << standard.dump();
    EXPECT_EQ(standard["data"]["unitprice"], 3500);
    const std::string hall = standard["data"]["map"];
    auto rows = split(hall, ';');
    // The standard hall has 11 rows of 16 positions. Row index 7 is all aisle, and so is position
    // index 7 of row 2.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(split(rows[0], ',').size(), 16u);
    EXPECT_EQ(rows[7], "_,_,_,_,_,_,_,_,_,_,_,_,_,_,_,_") << "an aisle row";
    EXPECT_EQ(split(rows[2], ',')[7], "_") << "the middle aisle";
    EXPECT_EQ(stateOf(hall, "5001-1-1"), 0);
    EXPECT_EQ(stateOf(hall, "5001-3-7"), 1) << "sold in the sample";

    auto grand = get("get_seat", {{"id", "5002"}});
    EXPECT_EQ(grand["data"]["unitprice"], "5550") << "a price sent as text";

    // Nearly sold out: three seats left.
    const std::string full = map("5004");
    int free = 0;
    for (auto& row : split(full, ';')) {
        for (auto& p : split(row, ','))
            free += p.size() > 2 && p.substr(p.size() - 2) == ":0";
    }
    EXPECT_EQ(free, 3);

    // A showing of the programme without a seat sample has the default hall.
    EXPECT_EQ(stateOf(map("5009"), "5009-1-1"), 0);
    EXPECT_EQ(stateOf(map("5009"), "5009-4-7"), 1);
}

// Every showing of the programme is sold as the programme lists it: its cinema, time, hall,
// title, poster and price.
TEST_F(SeatMethodsTest, AShowingIsSoldAsTheProgrammeListsIt) {
    struct Case {
        const char* showing;
        const char* title;
        const char* poster;
        const char* cinema;
        const char* info;
        double price;
    };
    const Case cases[] = {
        {"5001", "星河彼岸", "posters/1.png", "三里屯岚渡影城", "2026-12-20 19:30 1号厅 国语2D",
         35},
        {"5009", "星河彼岸", "posters/1.png", "长安街岚渡影城", "2026-12-21 18:00 1号厅 国语3D",
         45},
        {"5008", "星河彼岸", "posters/1.png", "三里屯岚渡影城", "2026-12-21 10:30 1号厅 国语2D",
         30},
        {"5011", "长街少年", "posters/2.png", "长安街岚渡影城", "2026-12-21 16:00 3号厅 国语2D",
         42},
        {"5014", "夏日回声", "posters/6.png", "长安街岚渡影城", "2026-12-20 12:00 1号厅 国语2D",
         39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showing);
        auto seats = get("get_seat", {{"id", c.showing}});
        ASSERT_EQ(seats["status"], 0) << seats.dump();
        // Prices are in cents; llround keeps 35 * 100 from landing just below 3500 in floating
        // point.
        EXPECT_EQ(seats["data"]["unitprice"], std::llround(c.price * 100));
        // Reserves row 1, seat 3 of each showing.
        auto placed = prepay(c.showing, std::string(c.showing) + "-1-3", key);
        ASSERT_EQ(placed["status"], 0) << placed.dump();
        const json& order = placed["data"];
        EXPECT_EQ(order["cinemaname"], c.cinema);
        EXPECT_EQ(order["info"], c.info);
        EXPECT_EQ(order["price"], c.price);
        EXPECT_EQ(order["title"], c.title);
        EXPECT_TRUE(order["img"].get<std::string>().ends_with(c.poster)) << order["img"];
    }
    // The ticket sends the person to the showing's cinema and time.
    auto placed = prepay("5009", "5009-2-2", key);
    const std::string id = placed["data"]["id"];
    auto prepared = get("paywx", {{"key", key}, {"id", id}, {"tel", "13800001227"}});
    ASSERT_EQ(providerNotice("prepayid", prepared["data"])["status"], 0);
    auto ticket = get("code_detail", {{"key", key}, {"id", id}})["data"];
    EXPECT_EQ(ticket["place"], "长安街岚渡影城");
    EXPECT_EQ(ticket["addr"], "北京市西城区西长安街2号");
    EXPECT_EQ(ticket["date"], "2026-12-21 18:00");
}

TEST_F(SeatMethodsTest, ShowingsNotOnSaleAreRefused) {
    // An id the programme does not have is refused and leaves nothing behind.
    const auto halls = server->state().seats().size();
    const auto orders = get("order_list", {{"key", key}})["data"].size();
    for (const char* id : {"zzz", "6123", "5015"}) {
        SCOPED_TRACE(id);
        expectFailure(get("get_seat", {{"id", id}}), "场次不存在");
        expectFailure(prepay(id, std::string(id) + "-1-1", key), "场次不存在");
    }
    EXPECT_EQ(server->state().seats().size(), halls);
    EXPECT_EQ(get("order_list", {{"key", key}})["data"].size(), orders);

    // Sold out: no seat is free, none can be bought.
    const std::string soldOut = map("5007");
    // No ":0" anywhere means no free seat.
    EXPECT_EQ(soldOut.find(":0"), std::string::npos) << soldOut;
    EXPECT_NE(prepay("5007", "5007-1-3", key).value("status", 0), 0);

    // Started: no longer sold.
    ASSERT_EQ(get("get_seat", {{"id", "5001"}})["status"], 0);
    // Moves the clock to 5001's start: 5001 is refused, but the later showing 5002 still sells.
    now = *devserver::SampleDays::localTime("20261220", "19:30");
    expectFailure(get("get_seat", {{"id", "5001"}}), "该场次已停止售票");
    expectFailure(prepay("5001", "5001-1-1", key), "该场次已停止售票");
    EXPECT_EQ(get("get_seat", {{"id", "5002"}})["status"], 0) << "later that evening";
    // Nor offered any more.
    auto plays = get("play_list", {{"placeid", "3"}, {"movieid", "101"}, {"date", "20261220"}});
    ASSERT_EQ(plays["data"].size(), 1u);
    EXPECT_EQ(plays["data"][0]["id"], "5002");
    auto venues = get("place_list", {{"id", "101"}, {"date", "20261220"}});
    EXPECT_EQ(venues["data"][1]["list"], json({"21:45"}));
}

TEST_F(SeatMethodsTest, Failures) {
    expectFailure(get("get_seat", {{"id", "5005"}}), "该场次已停止售票");
    expectFailure(get("get_seat", {{"id", ""}}), "场次不存在");
    // A missing id gets status -4, while an empty id gets the not-found message.
    EXPECT_EQ(get("get_seat").value("status", 0), -4) << "no id";
    struct Case {
        const char* name;
        const char* seats;
        const char* msg;
    };
    // A seat id must name this showing and have a row and a number; a repeated seat and more than
    // four seats are refused.
    const Case cases[] = {
        {"a taken seat", "5001-3-7", "3排7号已被预订，请重新选座"},
        {"the same seat twice", "5001-1-1,5001-1-1", "同一座位不能重复选择"},
        {"five seats", "5001-1-1,5001-1-2,5001-1-3,5001-1-4,5001-1-5", "每单最多选择4个座位"},
        {"no seat", "", "请选择座位"},
        {"another showing's seat", "5002-1-1", "请选择座位"},
        {"a gap", "5001-1-", "请选择座位"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFailure(prepay("5001", c.seats, key), c.msg);
    }
    expectFailure(prepay("5005", "5005-1-1", key), "该场次已停止售票");
    // An empty key answers -2, and no refused request reserved 5001-1-1.
    EXPECT_EQ(prepay("5001", "5001-1-1", "").value("status", 0), -2);
    EXPECT_EQ(stateOf(map("5001"), "5001-1-1"), 0) << "nothing was reserved";
}

TEST_F(SeatMethodsTest, AReservationIsAnUnpaidMovieOrderAndTakesItsSeats) {
    auto placed = prepay("5001", "5001-5-3,5001-5-4", key);
    ASSERT_EQ(placed["status"], 0) << placed.dump();
    const json& order = placed["data"];
    EXPECT_EQ(order["seat"], json({"5排3座", "5排4座"}));
    EXPECT_EQ(order["paytype"], "未支付");
    EXPECT_EQ(order["timeout"], 900);
    // Two seats at 35.00 give 70.0.
    EXPECT_EQ(order["price"], 70.0);
    EXPECT_EQ(order["payprice"], "70.00");
    EXPECT_EQ(order["title"], "星河彼岸");
    EXPECT_EQ(order["cinemaname"], "三里屯岚渡影城");
    const std::string id = order["id"];
    auto info = get("order_info", {{"key", key}, {"id", id}, {"type", "0"}});
    EXPECT_EQ(info["data"]["seat"], order["seat"]);

    // Taken for the next user too.
    EXPECT_EQ(stateOf(map("5001"), "5001-5-3"), 1);
    // otherKey is a second user, who is refused the seat the first user holds.
    expectFailure(prepay("5001", "5001-5-4", otherKey), "5排4号已被预订，请重新选座");

    // Cancelling frees them.
    ASSERT_EQ(get("cancel_prepay_movie", {{"id", id}})["status"], 0);
    EXPECT_EQ(stateOf(map("5001"), "5001-5-3"), 0);
    EXPECT_EQ(prepay("5001", "5001-5-4", otherKey)["status"], 0);
}

TEST_F(SeatMethodsTest, SeatsOfAnOrderWhoseTimeRanOutAreFreeAgain) {
    auto placed = prepay("5003", "5003-1-1", key);
    ASSERT_EQ(placed["status"], 0) << placed.dump();
    EXPECT_EQ(placed["data"]["price"], 88.0);
    EXPECT_EQ(stateOf(map("5003"), "5003-1-1"), 1);
    // 901 seconds passes the 900-second timeout, and the next map shows the seat free again.
    now += 901;
    EXPECT_EQ(stateOf(map("5003"), "5003-1-1"), 0);
}

}  // namespace
