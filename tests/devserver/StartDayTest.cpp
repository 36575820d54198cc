/*
 * Checks that sample dates are moved forward by the whole days between the samples' own day and
 * the day a server starts on, in each text form they take. It also checks that a running server's
 * answers and clock follow that start day. The SampleDays cases trace single strings through one
 * mover each, the server tests read moved dates back through the API, and a start day that does
 * not parse must make bind throw.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "devserver/SampleDays.h"
#include "tests/devserver/DevServerFixture.h"

namespace {

using devserver::SampleDays;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// 2027-03-01 is 77 days after the samples' own day: eleven weeks, so weekdays stay.
const year_month_day kLater{year(2027), month(3), day(1)};

// For example, 20261220 plus 77 days is 11 days to the end of December, 31 in January and 28 in
// February, leaving 7, so 20270307. 1月1日 leaves 30 in January and 28 in February, so 3月19日.
TEST(SampleDays, DatesMoveByTheDaysFromTheSamplesDay) {
    const SampleDays days(kLater);
    EXPECT_EQ(days.offset(), 77);
    struct Case {
        // Each case picks the mover for its text form through a pointer to a const member
        // function, which is called with .* below.
        std::string (SampleDays::*move)(const std::string&) const;
        const char* given;
        const char* moved;
    };
    const Case cases[] = {
        {&SampleDays::compact, "20261220", "20270307"},
        {&SampleDays::compact, "202612191430", "202703061430"},
        {&SampleDays::written, "2026-12-31 19:30", "2027-03-18 19:30"},
        {&SampleDays::written, "2027.03.31", "2027.06.16"},
        {&SampleDays::monthDay, "12月20日 19:30 3号厅", "3月7日 19:30 3号厅"},
        {&SampleDays::monthDay, "1月1日 19:30", "3月19日 19:30"},
        // Not a date: unchanged.
        {&SampleDays::compact, "2026122", "2026122"},
        {&SampleDays::compact, "20261340", "20261340"},
        {&SampleDays::written, "待定", "待定"},
        {&SampleDays::monthDay, "票价380元", "票价380元"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ((days.*c.move)(c.given), c.moved);
    }
    // A default-built SampleDays moves by zero days. parseDay takes only the dashed year-month-day
    // form of a real date, so February 30 and the compact form both fail.
    EXPECT_EQ(SampleDays().compact("20261220"), "20261220") << "started on the samples' day";
    EXPECT_FALSE(SampleDays::parseDay("2027-02-30"));
    EXPECT_FALSE(SampleDays::parseDay("20270301"));
}

// A server started on another day has the samples as far ahead of it, and its clock reads that
// day.
TEST(DevServerSetup, TheSamplesFallRelativeToTheStartDay) {
    DevServerOptions options;
    options.port = 0;
    options.startDay = "2027-03-01";
    DevServer server(options);
    server.start();
    httplib::Client client("127.0.0.1", server.port());
    // Returns the answer's data member, or an empty json when the request itself fails, so a
    // failed request shows up as a mismatch.
    auto get = [&client](const std::string& method, const httplib::Params& params) {
        auto res = client.Get(kApi + method, params, httplib::Headers{});
        return res ? json::parse(res->body)["data"] : json();
    };
    // The three dates are still Sunday to Tuesday after the move, because 77 days is a whole
    // number of weeks.
    EXPECT_EQ(get("place_date", {{"id", "101"}}),
              json({"20270307,周日", "20270308,周一", "20270309,周二"}));
    EXPECT_EQ(get("play_ticket", {{"id", "207"}})["times"][0]["time"], "202703061430");
    EXPECT_EQ(get("get_seat", {{"id", "5001"}})["unitprice"], 3500) << "on sale";
    // The order store's clock, read as a local day, is the start day itself.
    EXPECT_EQ(SampleDays::localDay(server.state().orders().now()), kLater);

    const std::string key = get("login", {{"uid", "dovrel"}, {"pwd", digest("dovrel123")}});
    auto waiting = get("order_info", {{"key", key}, {"id", "M90001"}, {"type", "0"}});
    EXPECT_EQ(waiting["info"], "3月7日 19:30 3号厅 IMAX");
    auto ticket = get("code_detail", {{"key", key}, {"id", "M90003"}});
    EXPECT_EQ(ticket["date"], "2027-03-05 20:10");
}

// Without a start day the server starts today: the samples lie ahead.
TEST(DevServerSetup, WithoutAStartDayTheSamplesStartToday) {
    DevServerOptions options;
    options.port = 0;
    DevServer server(options);
    server.start();
    httplib::Client client("127.0.0.1", server.port());
    auto answer = client.Get(kApi + "get_seat?id=5001");
    ASSERT_TRUE(answer);
    EXPECT_EQ(json::parse(answer->body)["status"], 0) << answer->body;
    // Today's local day sets the offset. The first date of venue 102 is compared by its first
    // eight characters, the date without its weekday, against the sample date moved by that
    // offset.
    const auto today = SampleDays::localDay(static_cast<std::int64_t>(std::time(nullptr)));
    const auto dates = json::parse(client.Get(kApi + "place_date?id=102")->body)["data"];
    EXPECT_EQ(dates[0].get<std::string>().substr(0, 8), SampleDays(today).compact("20261221"));
}

TEST(DevServerSetup, AStartDayThatIsNoDayIsReported) {
    for (const char* text : {"2027-02-30", "tomorrow", "20270301"}) {
        DevServerOptions options;
        options.port = 0;
        options.startDay = text;
        DevServer server(options);
        // The start day is checked on bind, so each text that is not a dashed real date throws
        // before anything is served.
        EXPECT_THROW(server.bind(), std::runtime_error) << text;
    }
}

}  // namespace
