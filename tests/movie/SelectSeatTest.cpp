/*
 * Drives the seat choice screen through the SeatTest fixture. Each test answers get_seat with a
 * map string and a unit price, opens the screen from the venue schedule and taps seats by row and
 * number. The picks show as ticket labels and a total. Confirming sends prepay_movie with the seat
 * ids and opens the order confirmation. Failed or refused answers, out-of-range prices, an
 * oversized map and an answer arriving after the screen has gone are each checked to leave no
 * order behind.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/ui/render/Renderer.h"
#include "tests/movie/SeatFixture.h"

namespace {

using testsupport::StubServer;

// Row 5: seats 1, 2, 8, 12 free, a gap, seat 4 taken; row 7: seats 1 and 3 free.
constexpr const char* kHall =
    "s51:5:1:0,s52:5:2:0,s58:5:8:0,s512:5:12:0,_,s54:5:4:1;s71:7:1:0,s73:7:3:0,_";

TEST_F(SeatTest, OpenedFromAShowingItShowsTheShowingAndAsksForItsSeats) {
    auto screen = openWithMap(kHall);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "星光影城");
    EXPECT_TRUE(hasText("星光影城"));
    EXPECT_TRUE(hasText("星际穿越"));
    EXPECT_TRUE(hasText("20261214 19:30 英语3D"));
    EXPECT_TRUE(hasText("屏幕方向"));
    // With nothing picked the total shows two decimals, while whole totals after picks show none.
    EXPECT_EQ(total(), "￥0.00");
    EXPECT_TRUE(ticketLabels().empty());
    EXPECT_FALSE(mainNav()->isNavigationBarHidden());
    auto sent = server.lastRequest("get_seat");
    ASSERT_TRUE(sent);
    // The seat request carries only the showing's id.
    EXPECT_EQ(sent->queryItems, (StubServer::Pairs{{"id", "77"}}));
    EXPECT_EQ(screen->unitPrice, 3500);
    EXPECT_EQ(hall()->maxSelected, 4);
    // Rows 5 and 7 become two grid rows: maxRow counts rows of the string, not row numbers.
    EXPECT_EQ(hall()->maxRow, 2);
}

TEST_F(SeatTest, PickedSeatsAreLabelledInSeatOrderAndOrderedSo) {
    auto screen = openWithMap(kHall);
    // Picked in the order 12, 3, 8, yet labelled sorted by row and then number. The total is 3 ×
    // 3500 = 10500 hundredths, shown as ￥105.
    ASSERT_TRUE(tapSeat(5, 12));
    ASSERT_TRUE(tapSeat(7, 3));
    ASSERT_TRUE(tapSeat(5, 8));
    EXPECT_EQ(ticketLabels(), (std::vector<std::string>{"5排8号", "5排12号", "7排3号"}));
    EXPECT_TRUE(screen->ticket4Btn.lock()->isHidden());
    EXPECT_EQ(total(), "￥105");
    EXPECT_EQ(screen->ticket2Btn.lock()->titleLabel()->text(), "5排12号");

    server.answer(
        "prepay_movie",
        {{"status", 0}, {"data", {{"id", "M9"}, {"seat", {"5排8号"}}, {"timeout", 900}}}});
    ASSERT_TRUE(tapText("确认选座"));
    ASSERT_TRUE(waitForAnswer("prepay_movie"));
    auto sent = server.lastRequest("prepay_movie");
    ASSERT_TRUE(sent);
    // The seat ids are joined with commas in the same sorted order, and the user key set in SetUp
    // goes along.
    EXPECT_EQ(sent->queryItems,
              (StubServer::Pairs{{"id", "77"}, {"key", "K1"}, {"seat", "s58,s512,s73"}}));
    EXPECT_EQ(getComObj()->curOrderInfo.value("id", ""), "M9");
    EXPECT_TRUE(confirmationShown());
    auto pay = std::dynamic_pointer_cast<OrderPayVC>(mainNav()->topViewController());
    ASSERT_TRUE(pay);
    EXPECT_TRUE(pay->cancelOrderOnExit) << "backing out cancels the reservation";

    // Back from the confirmation: the same map and the same picked seats.
    goBack();
    // Going back shows the same screen object with its picks, and no second get_seat is sent.
    EXPECT_EQ(visible<SelectSeatVC>(), screen);
    EXPECT_EQ(ticketLabels(), (std::vector<std::string>{"5排8号", "5排12号", "7排3号"}));
    EXPECT_EQ(server.requestCount("get_seat"), 1u);
}

TEST_F(SeatTest, TotalsFromTheUnitPrice) {
    struct Case {
        nlohmann::json unitprice;
        int seats;
        const char* total;
    };
    // The unit price is in hundredths and may come as a number or a string. For example, "3550" ×
    // 3 = 10650 gives 106.5, and 3333 × 4 = 13332 gives 133.32. Unreadable or out-of-range prices
    // count as zero, shown as ￥0 because seats are picked. 10^15 × 4 / 100 is still printed in
    // full.
    const Case cases[] = {
        {3500, 2, "￥70"},
        {"3550", 3, "￥106.5"},
        {3333, 4, "￥133.32"},
        {"abc", 1, "￥0"},
        // Beyond any price: as a missing one, whatever the number of seats.
        {1e300, 4, "￥0"},
        {"99999999999999999999", 1, "￥0"},
        {"-99999999999999999999", 2, "￥0"},
        {1'000'000'000'000'000, 4, "￥40000000000000"},
    };
    const std::pair<int, int> seats[] = {{5, 1}, {5, 2}, {5, 8}, {5, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitprice.dump());
        openWithMap(kHall, c.unitprice);
        for (int i = 0; i < c.seats; ++i)
            ASSERT_TRUE(tapSeat(seats[i].first, seats[i].second));
        EXPECT_EQ(total(), c.total);
        // Each case returns to the schedule and clears the recorded requests before the next
        // opening.
        goBack();
        server.clearRequests();
    }
}

TEST_F(SeatTest, FourSeatsAtMostThenUnpickingAll) {
    auto screen = openWithMap(kHall);
    for (int seat : {1, 2, 8, 12})
        ASSERT_TRUE(tapSeat(5, seat));
    EXPECT_EQ(ticketLabels(), (std::vector<std::string>{"5排1号", "5排2号", "5排8号", "5排12号"}));
    ASSERT_TRUE(tapSeat(7, 1));
    EXPECT_TRUE(log().contains("超过最大订票数量"));
    EXPECT_EQ(ticketLabels().size(), 4u);
    // Four picks at 35 each.
    EXPECT_EQ(total(), "￥140");
    // Seat 5/4 is sold, so tapSeat reports false.
    EXPECT_FALSE(tapSeat(5, 4)) << "a taken seat cannot be tapped";

    for (int seat : {1, 2, 8, 12})
        ASSERT_TRUE(tapSeat(5, seat));
    EXPECT_EQ(total(), "￥0.00");
    EXPECT_TRUE(screen->ticketsView.lock()->isHidden());
    EXPECT_TRUE(screen->selectedSeatAry.empty());
    clearMessages();
    // Confirming with nothing picked shows a prompt and sends no order.
    ASSERT_TRUE(tapText("确认选座"));
    EXPECT_EQ(infos(), std::vector<std::string>{"请选择座位"});
    EXPECT_EQ(server.requestCount("prepay_movie"), 0u);
}

TEST_F(SeatTest, AFailedSeatAnswerLeavesAnEmptyMapAndNothingToOrder) {
    // 1,025 rows, the first of 1,024 places: more than 2^20 places in the grid.
    std::string beyondTheLargestHall = "s:1:1:0";
    for (int i = 1; i < 1024; ++i)
        beyondTheLargestHall += ",_";
    // One first row of 1024 places plus 1024 semicolons gives 1025 rows, and 1025 × 1024 is more
    // than 2^20.
    beyondTheLargestHall += std::string(1024, ';');
    struct Case {
        const char* name;
        StubServer::Answer answer;
        const char* message;
        std::vector<std::string> refusals;  // the log's lines on a refused map
    };
    // A server refusal shows its own message. A transport failure and a refused map share one
    // message, and only the refused map writes a log line.
    const Case cases[] = {
        {"refused",
         StubServer::Answer::json({{"status", -3}, {"msg", "该场次已停止售票"}}),
         "该场次已停止售票",
         {}},
        {"transport", StubServer::Answer::failure(), "网络错误", {}},
        // More places than the largest hall: refused as an answer that cannot be used, and the
        // log says why.
        {"beyond the largest hall",
         StubServer::Answer::json(
             {{"status", 0}, {"data", {{"unitprice", 3500}, {"map", beyondTheLargestHall}}}}),
         "网络错误",
         {"seat map refused: 1025 rows by 1024 places, more than the 1048576 places of the "
          "largest hall"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("get_seat", c.answer);
        // Only log lines written after this point are searched, so earlier cases are not counted.
        const std::size_t logged = log().lines().size();
        auto screen = openFromSchedule();
        ASSERT_TRUE(waitForAnswer("get_seat"));
        EXPECT_EQ(infos(), std::vector<std::string>{c.message});
        std::vector<std::string> refusals;
        for (std::size_t i = logged; i < log().lines().size(); ++i) {
            if (log().lines()[i].find("seat map") != std::string::npos)
                refusals.push_back(log().lines()[i]);
        }
        EXPECT_EQ(refusals, c.refusals);
        // The unit price stays 0 even in the oversized case, whose answer carried 3500.
        EXPECT_EQ(screen->unitPrice, 0);
        EXPECT_TRUE(hall()->placeRows().empty());
        clearMessages();
        ASSERT_TRUE(tapText("确认选座"));
        EXPECT_EQ(infos(), std::vector<std::string>{"请选择座位"});
        EXPECT_EQ(server.requestCount("prepay_movie"), 0u);
        goBack();
        clearMessages();
        server.clearRequests();
    }
}

// A hall of a thousand rows of a thousand seats opens, and a pick shows at once.
TEST_F(SeatTest, AThousandByAThousandHallOpensAndPicks) {
    std::string map;
    map.reserve(18'000'000);
    for (int r = 1; r <= 1000; ++r) {
        if (r > 1)
            map += ';';
        for (int c = 1; c <= 1000; ++c) {
            if (c > 1)
                map += ',';
            // Each id is row and number in four digits each. State c % 2 makes odd numbers sold
            // and even numbers free, so 1000/1000 is free and 1000/999 is sold.
            map += fmt::format("{:04}{:04}:{}:{}:{}", r, c, r, c, c % 2);
        }
    }
    auto screen = openWithMap(map, 3500);
    ASSERT_TRUE(screen);
    EXPECT_EQ(hall()->maxRow, 1000);
    EXPECT_EQ(hall()->maxCol, 1000);
    ASSERT_TRUE(tapSeat(1000, 1000));
    EXPECT_FALSE(tapSeat(1000, 999)) << "sold";
    ASSERT_TRUE(tapSeat(1, 2));
    // (1, 2) sorts before (1000, 1000) although it was picked later, and 2 × 35 = 70.
    EXPECT_EQ(ticketLabels(), (std::vector<std::string>{"1排2号", "1000排1000号"}));
    EXPECT_EQ(total(), "￥70");
    EXPECT_EQ(screen->selectedSeatAry[1]->seatId, "10001000");
    auto picture = ui::render::renderImage(*hall());
    ASSERT_TRUE(picture);
}

TEST_F(SeatTest, AFailedOrderKeepsThePickedSeatsForAnotherTry) {
    auto screen = openWithMap(kHall);
    ASSERT_TRUE(tapSeat(7, 3));
    // answerOnce fails only the next order, and the later answer serves the retry.
    server.answerOnce("prepay_movie",
                      StubServer::Answer::json({{"status", -3}, {"msg", "座位已被预订"}}));
    ASSERT_TRUE(tapText("确认选座"));
    ASSERT_TRUE(waitForAnswer("prepay_movie"));
    EXPECT_EQ(infos(), std::vector<std::string>{"座位已被预订"});
    EXPECT_EQ(visible<SelectSeatVC>(), screen);
    EXPECT_EQ(ticketLabels(), std::vector<std::string>{"7排3号"});
    // The failed order stores no order info, and the screen keeps its pick.
    EXPECT_TRUE(getComObj()->curOrderInfo.is_null());

    clearMessages();
    server.answer("prepay_movie", {{"status", 0}, {"data", {{"id", "M2"}, {"seat", {"7排3号"}}}}});
    ASSERT_TRUE(tapText("确认选座"));
    ASSERT_TRUE(waitForAnswer("prepay_movie", 2));
    EXPECT_TRUE(confirmationShown());
}

TEST_F(SeatTest, AnAnswerAfterTheScreenLeftChangesNothing) {
    auto screen = openWithMap(kHall);
    ASSERT_TRUE(tapSeat(5, 1));
    StubServer::Answer slow = StubServer::Answer::json({{"status", 0}, {"data", {{"id", "M3"}}}});
    // A delayed answer, so the screen can be popped while the request runs.
    slow.delay = 0.3;
    server.answer("prepay_movie", slow);
    ASSERT_TRUE(tapText("确认选座"));
    std::weak_ptr<SelectSeatVC> weak = screen;
    // The test drops its own reference, so only the app could keep the screen alive.
    screen.reset();
    // The user leaves while the request runs (the loading overlay only covers the screen).
    mainNav()->popViewControllerAnimated(false);
    finishTransitions();
    // Pumps until the overlay leaves its Status kind, then lets transitions settle.
    pumpUntil([&] { return overlay().kind() != Kind::Status; });
    finishTransitions();
    // The screen was freed with the request outstanding, and the late answer neither stored an
    // order nor pushed a confirmation.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(mainNav()->topViewController(), schedule);
    EXPECT_TRUE(getComObj()->curOrderInfo.is_null());
}

}  // namespace
