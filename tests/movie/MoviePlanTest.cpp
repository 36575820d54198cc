#include <gtest/gtest.h>

#include "tests/movie/MovieFixture.h"

namespace {

using testsupport::StubServer;

class MoviePlanTest : public MovieTest {
  protected:
    void SetUp() override {
        MovieTest::SetUp();
        // Two dates and two venues; the second venue has no showing times.
        server.answer("place_date", ok({"20261220,周日", "20261221,周一"}));
        server.answer("place_list",
                      ok(json::array({venue("3", "三里屯岚渡影城", {"19:30", "21:45"}),
                                      venue("2", "长安街岚渡影城", json::array())})));
        // An empty movie list, so a schedule opened from the table chooses no movie and asks for
        // no dates.
        server.answer("place_movies", ok(json::array()));
    }
    std::shared_ptr<MoviePlanVC> openAndWait(json curMovie = {{"id", 101}, {"name", "星河彼岸"}}) {
        auto plan = openPlan(std::move(curMovie));
        // Waits for the dates and venues chain before the test looks.
        settleRequests();
        return plan;
    }
};

TEST_F(MoviePlanTest, DatesInTheMenuAndTheFirstDatesVenuesAtOnce) {
    auto plan = openAndWait();
    ASSERT_TRUE(plan);
    // The title is the stored movie's name.
    EXPECT_EQ(plan->title(), "星河彼岸");
    EXPECT_TRUE(hasText("星河彼岸"));
    // The navigation bar is shown on this screen.
    EXPECT_FALSE(mainNav()->isNavigationBarHidden());
    EXPECT_EQ(server.lastRequest("place_date")->queryItems, (Pairs{{"id", "101"}}));
    EXPECT_EQ(menuTitles(plan->menuView.lock()),
              (std::vector<std::string>{"周日12月20日", "周一12月21日"}));
    EXPECT_EQ(plan->menuView.lock()->cellWidth, 90);
    // No position yet: no "pt".
    EXPECT_EQ(server.lastRequest("place_list")->queryItems,
              (Pairs{{"id", "101"}, {"date", "20261220"}}));
    // A venue row joins its name, price, address and distance, then its times joined by commas
    // after a label; the second venue has nothing after the label.
    EXPECT_EQ(rowTexts(plan->cinemaTView.lock()),
              (std::vector<std::string>{
                  "三里屯岚渡影城|￥35起|三里屯岚渡影城路1号|1.2km|最近场次：19:30,21:45",
                  "长安街岚渡影城|￥35起|长安街岚渡影城路1号|1.2km|最近场次："}));
    EXPECT_FALSE(overlay().isVisible());
    EXPECT_TRUE(infos().empty());

    // Another date, then the chosen one again: each asks anew.
    ASSERT_TRUE(tapDate(plan->menuView.lock(), 1));
    ASSERT_TRUE(tapDate(plan->menuView.lock(), 1));
    // Re-tapping the chosen date is not ignored, so three venue requests are sent.
    EXPECT_EQ(sentValues("place_list", "date"),
              (std::vector<std::string>{"20261220", "20261221", "20261221"}));

    // A venue opens its schedule.
    ASSERT_TRUE(selectRow(plan->cinemaTView.lock(), 1));
    finishTransitions();
    EXPECT_EQ(getComObj()->curCinema["id"], "2");
    EXPECT_TRUE(visible<CinemaVC>());
}

TEST_F(MoviePlanTest, AnotherDatesVenuesShowFromTheTop) {
    json venues = json::array();
    // Thirty venues, enough to scroll down three table heights.
    for (int i = 0; i < 30; ++i)
        venues.push_back(venue(std::to_string(i), "影城" + std::to_string(i), {"19:30"}));
    server.answer("place_list", ok(venues));
    auto plan = openAndWait();
    ASSERT_TRUE(plan);
    auto table = plan->cinemaTView.lock();
    scrollBy(table, 3 * table->frame().height());
    // The scroll must have moved, or the reset below would prove nothing.
    ASSERT_GT(table->contentOffset().y, table->minimumContentOffset().y);

    ASSERT_TRUE(tapDate(plan->menuView.lock(), 1));
    settleRequests();
    // A new date's venues reset the offset to the top.
    EXPECT_EQ(table->contentOffset().y, table->minimumContentOffset().y);
    auto shown = table->indexPathsForVisibleRows();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().row, 0);
}

TEST_F(MoviePlanTest, DateStringsBecomeCaptionAndMonthDay) {
    struct Case {
        const char* name;
        json dates;
        std::vector<std::string> titles;
        const char* firstDate;
    };
    const Case cases[] = {
        {"one date", {"20261220,今天"}, {"今天12月20日"}, "20261220"},
        {"with a time", {"20261221193000,明天"}, {"明天12月21日"}, "20261221193000"},
        {"fields past the caption", {"20261220,今天,多余"}, {"今天12月20日"}, "20261220"},
        {"no comma", {"20261222"}, {"12月22日"}, "20261222"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.answer("place_date", ok(c.dates));
        auto plan = openAndWait();
        ASSERT_TRUE(plan);
        EXPECT_EQ(menuTitles(plan->menuView.lock()), c.titles);
        // Exactly one venue request per opening, for the first date.
        ASSERT_EQ(server.requestCount("place_list"), 1u);
        EXPECT_EQ(server.lastRequest("place_list")->param("date"), c.firstDate);
        mainNav()->popToRootViewControllerAnimated(false);
        finishTransitions();
    }
}

// The message outlives the dismiss that follows it, and the user is back on the detail.
TEST_F(MoviePlanTest, NoDatesSaysSoAndGoesBack) {
    struct Case {
        const char* name;
        StubServer::Answer answer;
        const char* message;
        bool leaves;
    };
    // An empty list, a missing data field or a text in its place count as no dates and close the
    // screen. A refusal or a transport failure shows its message and keeps the screen.
    const Case cases[] = {
        {"empty array", StubServer::Answer::json(ok(json::array())), "没有电影排期!", true},
        {"data missing", StubServer::Answer::json({{"status", 0}}), "没有电影排期!", true},
        {"data a text", StubServer::Answer::json(ok("")), "没有电影排期!", true},
        {"refused", StubServer::Answer::json({{"status", -3}, {"msg", "该影片暂停售票"}}),
         "该影片暂停售票", false},
        {"transport failure", StubServer::Answer::failure(500), "网络错误", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        overlay().clearHistory();
        server.answer("place_date", c.answer);
        auto plan = openAndWait();
        if (c.leaves) {
            EXPECT_EQ(mainNav()->topViewController(), detail);
        } else {
            ASSERT_EQ(visible<MoviePlanVC>(), plan);
            EXPECT_TRUE(menuTitles(plan->menuView.lock()).empty());
            EXPECT_TRUE(rowTexts(plan->cinemaTView.lock()).empty());
        }
        // The message is still up after the screen left.
        EXPECT_EQ(overlay().kind(), Kind::Info);
        EXPECT_EQ(overlay().text(), c.message);
        // No venue request is made in any case.
        EXPECT_EQ(server.requestCount("place_list"), 0u);
        // Lets the message time out before the next case.
        advance(5);
        mainNav()->popToRootViewControllerAnimated(false);
        finishTransitions();
    }
}

TEST_F(MoviePlanTest, APositionIsSentOnceThereIsAFix) {
    using services::location::AuthorizationStatus;
    struct Case {
        const char* name;
        AuthorizationStatus permission;
        bool positionBefore;
        const char* firstPt;  // of the first venue request
        const char* laterPt;  // after a position arrives and another date is chosen
    };
    // Worked example: with permission and an earlier fix, the first request carries that fix as
    // latitude,longitude to six decimals, and the later one carries the new fix. With permission
    // refused, nothing is sent even though a position is set.
    const Case cases[] = {
        {"fix before", AuthorizationStatus::AuthorizedAlways, true, "39.936800,116.455100",
         "31.228600,121.543700"},
        {"fix later", AuthorizationStatus::AuthorizedAlways, false, "(none)",
         "31.228600,121.543700"},
        {"refused", AuthorizationStatus::Denied, true, "(none)", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        location().setAuthorizationStatus(c.permission);
        // Cleared first so a fix from an earlier case cannot carry over.
        location().setPosition(std::nullopt);
        if (c.positionBefore)
            location().setPosition(services::location::Location{{39.9368, 116.4551}, 5});
        // The fix is reported from the loop: the dates answer comes later.
        StubServer::Answer dates = StubServer::Answer::json(ok({"20261220,周日", "20261221,周一"}));
        dates.delay = 0.2;
        server.answer("place_date", dates);
        auto plan = openAndWait();
        ASSERT_TRUE(plan);
        // The screen asks for best accuracy and for always authorisation.
        EXPECT_EQ(plan->locManager->desiredAccuracy(),
                  services::location::LocationManager::kAccuracyBest);
        EXPECT_TRUE(plan->locManager->alwaysRequested());
        location().setPosition(services::location::Location{{31.2286, 121.5437}, 5});
        // Lets the new fix reach the screen before the next date is tapped.
        settle();
        ASSERT_TRUE(tapDate(plan->menuView.lock(), 1));
        // "(none)" marks a venue request sent without pt.
        EXPECT_EQ(sentValues("place_list", "pt"), (std::vector<std::string>{c.firstPt, c.laterPt}));
        // No area parameter is sent in any case.
        EXPECT_FALSE(server.lastRequest("place_list")->has("area"));
        mainNav()->popToRootViewControllerAnimated(false);
        finishTransitions();
    }
}

TEST_F(MoviePlanTest, AFailedVenueListKeepsTheVenuesShown) {
    auto plan = openAndWait();
    ASSERT_EQ(rowTexts(plan->cinemaTView.lock()).size(), 2u);
    // A refusal answers the next venue request.
    server.answer("place_list", {{"status", -3}, {"msg", "位置信息有误"}});
    ASSERT_TRUE(tapDate(plan->menuView.lock(), 1));
    EXPECT_EQ(infos(), std::vector<std::string>{"位置信息有误"});
    // The old rows stay.
    EXPECT_EQ(rowTexts(plan->cinemaTView.lock()).size(), 2u);
    // Anything but an array shows no venues, without failing.
    server.answer("place_list", ok({{"id", "3"}}));
    ASSERT_TRUE(tapDate(plan->menuView.lock(), 0));
    EXPECT_TRUE(rowTexts(plan->cinemaTView.lock()).empty());
}

// The schedule makes the movie of a chosen showing current; the dates screen below it still
// lists, and hands on, the movie it was opened for.
TEST_F(MoviePlanTest, AShowingOfAnotherMovieLeavesTheDatesOnTheirOwnMovie) {
    // Two movies, so a swipe can choose the second.
    server.answer("place_movies",
                  ok(json::array({movie("101", "星河彼岸"), movie("102", "长街少年")})));
    server.answer("place_movie_date", ok({"20261221,周一"}));
    server.answer("play_list", ok(json::array({showing("5003", "14:00", "15:50", "88", "150")})));
    auto plan = openAndWait();
    ASSERT_TRUE(plan);
    // The first venue opens its schedule.
    ASSERT_TRUE(selectRow(plan->cinemaTView.lock(), 0));
    finishTransitions();
    settleRequests();
    auto cinema = visible<CinemaVC>();
    ASSERT_TRUE(cinema);
    // Swipes to the second movie.
    cinema->uiMovieScrollView.lock()->simulateSwipe(1);
    advance(1);
    settleRequests();
    ASSERT_EQ(server.lastRequest("play_list")->param("movieid"), "102");
    // Choosing its showing makes 102 the current movie.
    ASSERT_TRUE(selectRow(cinema->planTView.lock(), 0));
    finishTransitions();
    settleRequests();
    ASSERT_EQ(getComObj()->curMovie["id"], "102");
    // Back twice: from the seat choice to the schedule, then to the dates.
    goBack();
    goBack();
    settleRequests();
    ASSERT_EQ(visible<MoviePlanVC>(), plan);

    ASSERT_TRUE(tapDate(plan->menuView.lock(), 1));
    // The dates still ask with movie 101, not the current 102.
    EXPECT_EQ(server.lastRequest("place_list")->queryItems,
              (Pairs{{"id", "101"}, {"date", "20261221"}}));
    EXPECT_EQ(plan->title(), "星河彼岸");
    ASSERT_TRUE(selectRow(plan->cinemaTView.lock(), 1));
    finishTransitions();
    settleRequests();
    cinema = visible<CinemaVC>();
    ASSERT_TRUE(cinema);
    // The schedule opened again chooses the dates screen's movie.
    EXPECT_EQ(cinema->selectedMovie.value("title", ""), "星河彼岸");
    EXPECT_EQ(server.lastRequest("place_movie_date")->param("movieid"), "101");
}

// Back before the dates answer: the screen is freed, its manager stops, and the late answer
// only takes the overlay down.
TEST_F(MoviePlanTest, TheScreenGoneStopsItsLocationUpdatesAndIsFreed) {
    // A position set before opening gives the manager a fix to report.
    location().setPosition(services::location::Location{{39.9368, 116.4551}, 5});
    StubServer::Answer slow = StubServer::Answer::json(ok({"20261220,周日"}));
    slow.delay = 0.3;
    server.answer("place_date", slow);
    std::weak_ptr<MoviePlanVC> weak;
    std::shared_ptr<services::location::LocationManager> manager;
    {
        auto plan = openPlan();
        ASSERT_TRUE(plan);
        settle();
        // The screen received the first fix.
        EXPECT_TRUE(plan->curLocation);
        weak = plan;
        manager = plan->locManager;
    }
    // Updates run while the screen lives.
    ASSERT_TRUE(manager->isUpdating());
    goBack();
    EXPECT_EQ(mainNav()->topViewController(), detail);
    EXPECT_TRUE(weak.expired());
    // Freeing the screen stopped its manager.
    EXPECT_FALSE(manager->isUpdating());
    location().setPosition(services::location::Location{{31.2286, 121.5437}, 5});
    settle();
    // The later position did not reach the stopped manager, which still reports the first fix.
    EXPECT_EQ(manager->location()->coordinate.latitude, 39.9368);

    settleRequests();
    EXPECT_FALSE(overlay().isVisible());
    // The late dates answer starts no venue request.
    EXPECT_EQ(server.requestCount("place_list"), 0u);
}

}  // namespace
