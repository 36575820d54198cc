/*
 * Drives the venue schedule screen against a stub server, opening it as the movie dates screen
 * does. The tests check the chain of requests it makes: the venue's movies, then the chosen
 * movie's dates, then the showings of a date. They also check what each answer puts on screen. The
 * fixture answers all three requests with sample data before each test. Single tests replace an
 * answer, delay it or make it fail. settleRequests waits until the overlay leaves its status state
 * before anything is checked.
 */
#include <gtest/gtest.h>

#include "catalogue/GoodsDetailVC.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/movie/MovieFixture.h"

namespace {

using testsupport::StubServer;

class CinemaTest : public MovieTest {
  protected:
    void SetUp() override {
        MovieTest::SetUp();
        // Registered after the base set-up, so every test starts with five movies, two dates and
        // two showings; tests needing other data answer again afterwards.
        answerSamples();
    }
    void answerSamples() {
        server.answer("place_movies",
                      ok(json::array({movie("101", "星河彼岸"), movie("102", "长街少年"),
                                      movie("103", "雾港来信"), movie("104", "山海之间"),
                                      movie("111", "追光的人")})));
        // Each date string is a date, a comma and a caption, as the menu titles checked below
        // show.
        server.answer("place_movie_date", ok({"20261220,周日", "20261221,周一"}));
        server.answer("play_list",
                      ok(json::array({showing("5001", "19:30", "21:30", "45", "80"),
                                      showing("5002", "21:45", "23:40", 55.5, "120")})));
    }
    std::shared_ptr<ui::Carousel> carousel(const std::shared_ptr<CinemaVC>& screen) const {
        // The screen holds the carousel weakly, so this is null once the screen has let it go.
        return screen->uiMovieScrollView.lock();
    }
    std::string movieName(const std::shared_ptr<CinemaVC>& screen) const {
        auto button = screen->uiMovieName.lock();
        // A marker text stands in for a released button, so a comparison fails instead of
        // dereferencing null.
        return button ? button->currentTitle() : "(gone)";
    }
    // A poster the carousel would show at the index, its tap recogniser fired.
    void tapPosterAt(const std::shared_ptr<CinemaVC>& screen, int index) {
        // The screen is asked, as the carousel's data source, for a poster with no view to reuse.
        auto poster = screen->viewForItemAtIndex(*carousel(screen), index, nullptr);
        // Exactly one recogniser is expected, and firing it stands in for a real tap.
        ASSERT_EQ(poster->gestureRecognizers().size(), 1u);
        poster->gestureRecognizers()[0]->recognize();
        // The tap chooses a movie, which starts the dates request; waiting here lets callers
        // inspect the result.
        settleRequests();
    }
};

// The movie the user came with, fourth of the venue's, is chosen: centred, titled, its dates in
// the menu and the showings of its first date; one overlay covers the chain.
TEST_F(CinemaTest, TheCurrentMovieIsChosenAndItsChainRuns) {
    // The id is a number here while the movie list uses strings, and the screen still finds the
    // movie as the fourth.
    auto screen = openCinema({{"id", 104}, {"name", "山海之间"}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "三里屯岚渡影城");
    EXPECT_TRUE(hasText("三里屯路19号"));
    // Only the stored venue's id is sent for the movie list.
    EXPECT_EQ(server.lastRequest("place_movies")->queryItems, (Pairs{{"id", "3"}}));
    // Index 3 is movie 104, the fourth in the answered list.
    EXPECT_EQ(carousel(screen)->currentItemIndex(), 3);
    EXPECT_EQ(carousel(screen)->numberOfItems(), 999);
    EXPECT_EQ(carousel(screen)->numberOfVisibleItems(), 3);
    EXPECT_EQ(movieName(screen), "山海之间");
    EXPECT_EQ(server.lastRequest("place_movie_date")->queryItems,
              (Pairs{{"placeid", "3"}, {"movieid", "104"}}));
    // Each title is the caption followed by the month and day read from the date digits.
    EXPECT_EQ(menuTitles(screen->menuView.lock()),
              (std::vector<std::string>{"周日12月20日", "周一12月21日"}));
    // The showings are asked for the first date of the menu.
    EXPECT_EQ(server.lastRequest("play_list")->queryItems,
              (Pairs{{"placeid", "3"}, {"movieid", "104"}, {"date", "20261220"}}));
    // A row joins its shown texts with bars: start, end, type, hall, price and original price.
    EXPECT_EQ(rowTexts(screen->planTView.lock()),
              (std::vector<std::string>{"19:30|21:30结束|国语2D|1号厅|￥45|￥80",
                                        "21:45|23:40结束|国语2D|1号厅|￥55.5|￥120"}));
    // There are three status overlays, one per request, and then a single hide, so the overlay
    // stays up across the whole chain.
    std::vector<Kind> kinds;
    for (auto& e : overlayHistory())
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Status, Kind::Status, Kind::Status, Kind::Hidden}));
    EXPECT_FALSE(overlay().isVisible());

    // The blur over the chosen poster, and posters 3:4 in a fifth of the carousel's width.
    auto blur = screen->uiBlurView.lock();
    EXPECT_EQ(blur->blurRadius(), 20);
    EXPECT_EQ(blur->tintColor(), gfx::Color::white(0.11, 0.73));
    // Worked example: for a carousel 375 wide, a cell is 75 wide and 100 high, the centred poster
    // is 112.5 wide and its neighbour 93.75.
    const double width = carousel(screen)->frame().width() * 0.2;
    EXPECT_DOUBLE_EQ(screen->scrollViewCellWidth, width);
    EXPECT_DOUBLE_EQ(screen->scrollViewCellHeight, width / 0.75);
    auto centred = carousel(screen)->itemViewAtIndex(3);
    ASSERT_TRUE(centred);
    EXPECT_DOUBLE_EQ(centred->frame().width(), 1.5 * width);
    // The chosen poster sits in the middle of the carousel's bounds.
    EXPECT_DOUBLE_EQ(centred->frame().midX(), carousel(screen)->bounds().width() / 2);
    auto beside = carousel(screen)->itemViewAtIndex(4);
    ASSERT_TRUE(beside);
    EXPECT_DOUBLE_EQ(beside->frame().width(), 1.25 * width);
}

TEST_F(CinemaTest, AShowingIsHandedOnWithItsDateAndMovie) {
    // The id is a string this time.
    auto screen = openCinema({{"id", "102"}, {"name", "长街少年"}});
    ASSERT_TRUE(screen);
    // Tapping the second date asks for that date's showings.
    ASSERT_TRUE(tapDate(screen->menuView.lock(), 1));
    EXPECT_EQ(server.lastRequest("play_list")->param("date"), "20261221");
    // Choosing the second row hands the showing on through the shared object, together with the
    // date and the movie.
    ASSERT_TRUE(selectRow(screen->planTView.lock(), 1));
    finishTransitions();
    auto* com = getComObj();
    EXPECT_EQ(com->curMovieDate, "20261221");
    EXPECT_EQ(com->curMoviePerf["id"], "5002");
    EXPECT_EQ(com->curMovie, movie("102", "长街少年"));
    // The seat choice's scene, whichever class stands for it.
    auto seats = ui::Application::shared().storyboard()->instantiateViewControllerWithIdentifier(
        "SelectSeatVC");
    ASSERT_TRUE(seats && visibleController());
    EXPECT_EQ(visibleController()->className(), seats->className());
    // The schedule is no longer the visible screen.
    EXPECT_NE(visible<CinemaVC>(), screen);
}

TEST_F(CinemaTest, ChangingTheMovieRunsTheChainAgainAndRestingOnItSendsNothing) {
    auto screen = openCinema({{"id", "101"}});
    ASSERT_TRUE(screen);
    // The opening chain asked for dates once.
    ASSERT_EQ(server.requestCount("place_movie_date"), 1u);

    // Scrolled back onto the chosen poster: nothing asked.
    carousel(screen)->scrollToItemAtIndex(0, true);
    settleRequests();
    carousel(screen)->simulateSwipe(0.3);
    // Time moves on a second so the scrolling ends before requests are checked.
    advance(1);
    settleRequests();
    EXPECT_EQ(server.requestCount("place_movie_date"), 1u);

    // Swiped one on: the showings empty at once, the next movie's chain runs.
    StubServer::Answer slow = StubServer::Answer::json(ok({"20261222,周二"}));
    slow.delay = 0.2;
    server.answer("place_movie_date", slow);
    carousel(screen)->simulateSwipe(1);
    advance(1);
    // Checked before settling: the old movie's showings are removed when the movie changes, not
    // when the new answer arrives.
    EXPECT_TRUE(rowTexts(screen->planTView.lock()).empty());
    settleRequests();
    EXPECT_EQ(movieName(screen), "长街少年");
    // One dates request is sent per chosen movie, in order, and none for resting on the first.
    EXPECT_EQ(sentValues("place_movie_date", "movieid"), (std::vector<std::string>{"101", "102"}));
    // The showings follow the new movie's only date.
    EXPECT_EQ(sentValues("play_list", "date").back(), "20261222");
    EXPECT_EQ(server.lastRequest("play_list")->param("movieid"), "102");
    EXPECT_EQ(rowTexts(screen->planTView.lock()).size(), 2u);
}

// |index| modulo the count: the places left of the first poster repeat the list too.
TEST_F(CinemaTest, APosterTapChoosesTheMovieAtTheIndexModuloTheCount) {
    // Four movies here, so that negative and large indices wrap visibly.
    server.answer("place_movies",
                  ok(json::array({movie("101", "星河彼岸"), movie("102", "长街少年"),
                                  movie("103", "雾港来信"), movie("104", "山海之间")})));
    auto screen = openCinema({{"id", "101"}});
    ASSERT_TRUE(screen);
    struct Case {
        int index;
        const char* movie;
    };
    // Worked example: -1 gives 1, movie 102; -6 gives 6 mod 4 = 2, movie 103; -4 gives 0, movie
    // 101; 7 gives 3, movie 104.
    const Case cases[] = {{-1, "102"}, {-6, "103"}, {-4, "101"}, {7, "104"}, {2, "103"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        tapPosterAt(screen, c.index);
        EXPECT_EQ(server.lastRequest("place_movie_date")->param("movieid"), c.movie);
        // The carousel moves to the tapped index itself, not to its wrapped one.
        EXPECT_EQ(carousel(screen)->currentItemIndex(), c.index);
    }

    // A reused poster is filled again, keeping its one recogniser.
    auto poster = screen->viewForItemAtIndex(*carousel(screen), 1, nullptr);
    // The same poster is passed back for indices 0, -1 and -2.
    for (int i = 0; i < 3; ++i)
        poster = screen->viewForItemAtIndex(*carousel(screen), -i, poster);
    // Refilling adds no second recogniser.
    EXPECT_EQ(poster->gestureRecognizers().size(), 1u);
    // The tag follows the last index filled.
    EXPECT_EQ(poster->tag(), -2);
    EXPECT_TRUE(poster->isUserInteractionEnabled());
}

TEST_F(CinemaTest, WithoutTheCurrentMovieOrAnyMovieNothingIsChosen) {
    struct Case {
        const char* name;
        json movies;
    };
    // The cases are a list without the current movie, an empty list, and an object in place of a
    // list.
    const Case cases[] = {
        {"current movie missing", json::array({movie("102", "长街少年")})},
        {"no movies", json::array()},
        {"data not a list", json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a new screen, so request counts start from zero.
        server.clearRequests();
        server.answer("place_movies", ok(c.movies));
        auto screen = openCinema({{"id", "101"}});
        ASSERT_TRUE(screen);
        // The overlay comes down even though the chain stops after the movie list.
        EXPECT_FALSE(overlay().isVisible());
        // With no chosen movie there is no dates request, and the menu and table stay empty.
        EXPECT_TRUE(screen->selectedMovie.is_null());
        EXPECT_EQ(server.requestCount("place_movie_date"), 0u);
        EXPECT_TRUE(menuTitles(screen->menuView.lock()).empty());
        EXPECT_TRUE(rowTexts(screen->planTView.lock()).empty());
        // The movie name does nothing before a choice.
        ASSERT_TRUE(tap(screen->uiMovieName.lock()));
        finishTransitions();
        EXPECT_EQ(visible<CinemaVC>(), screen);
        // Only when there is no movie list to show are the posters blank.
        if (c.movies.empty() || !c.movies.is_array()) {
            // Empty posters that ignore taps; a tap reaching one chooses nothing.
            auto poster = screen->viewForItemAtIndex(*carousel(screen), -3, nullptr);
            auto image = std::dynamic_pointer_cast<ui::ImageView>(poster);
            ASSERT_TRUE(image);
            EXPECT_FALSE(image->image());
            EXPECT_FALSE(image->isUserInteractionEnabled());
            // Fired directly even though interaction is off, to check that the handler itself
            // chooses nothing.
            poster->gestureRecognizers()[0]->recognize();
            // A swipe onto another place chooses nothing either.
            carousel(screen)->simulateSwipe(2);
            advance(1);
            settleRequests();
            EXPECT_EQ(server.requestCount("place_movie_date"), 0u);
        }
        // Back to the root, so the next case opens from a fresh stack.
        mainNav()->popToRootViewControllerAnimated(false);
        finishTransitions();
    }
}

// The old movie's dates leave with it: no showings asked for a movie on a date it lacks.
TEST_F(CinemaTest, AMovieWithoutDatesEmptiesTheMenu) {
    auto screen = openCinema({{"id", "101"}});
    ASSERT_TRUE(screen);
    // Two dates came from the opening chain.
    ASSERT_EQ(menuTitles(screen->menuView.lock()).size(), 2u);
    // Cleared so that only what this change shows is checked.
    overlay().clearHistory();
    // The next movie answers with no dates.
    server.answer("place_movie_date", ok(json::array()));
    // Index 4 is the fifth movie.
    tapPosterAt(screen, 4);
    EXPECT_EQ(movieName(screen), "追光的人");
    EXPECT_TRUE(menuTitles(screen->menuView.lock()).empty());
    EXPECT_TRUE(rowTexts(screen->planTView.lock()).empty());
    EXPECT_FALSE(overlay().isVisible());
    // An empty date list is not an error, so no message is shown.
    EXPECT_TRUE(infos().empty());
    // Only the opening chain's showings request was sent; nothing was asked with the old date.
    EXPECT_EQ(server.requestCount("play_list"), 1u);
}

TEST_F(CinemaTest, AFailedStepShowsItsMessageAndKeepsWhatWasShown) {
    struct Case {
        const char* name;
        const char* method;
        StubServer::Answer answer;
        const char* message;
        std::size_t rows;
    };
    // One step fails per case: a refusal carrying its own message, or a transport failure shown
    // with the network error text.
    const Case cases[] = {
        {"movies refused", "place_movies",
         StubServer::Answer::json({{"status", -3}, {"msg", "该场馆暂无电影放映"}}),
         "该场馆暂无电影放映", 0},
        {"dates refused", "place_movie_date",
         StubServer::Answer::json({{"status", -3}, {"msg", "排期更新中，请稍后再试"}}),
         "排期更新中，请稍后再试", 0},
        {"showings lost", "play_list", StubServer::Answer::failure(500), "网络错误", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        overlay().clearHistory();
        server.answer(c.method, c.answer);
        auto screen = openCinema({{"id", "101"}});
        ASSERT_TRUE(screen);
        EXPECT_EQ(infos(), std::vector<std::string>{c.message});
        // No rows in any case, because each failure stops the chain before showings are filled.
        EXPECT_EQ(rowTexts(screen->planTView.lock()).size(), c.rows);
        // Time passes so the message ends before the next case.
        advance(5);
        mainNav()->popToRootViewControllerAnimated(false);
        finishTransitions();
        // The failing answer is replaced, so the next case fails only at its own step.
        answerSamples();
    }
}

TEST_F(CinemaTest, TheMovieNameOpensItsDetailInMovieMode) {
    auto screen = openCinema({{"id", "102"}});
    ASSERT_TRUE(screen);
    // With a chosen movie, tapping the name opens the catalogue detail.
    ASSERT_TRUE(tap(screen->uiMovieName.lock()));
    finishTransitions();
    auto detail = visible<GoodsDetailVC>();
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->isMovie);
    // The detail receives the movie row with a type of 0 added.
    json expected = movie("102", "长街少年");
    expected["type"] = 0;
    EXPECT_EQ(detail->baseInfo, expected);
    // The schedule's own row is left as it was.
    EXPECT_FALSE(screen->selectedMovie.contains("type"));
}

// Back while the chain runs: the screen is freed and the late answers change nothing.
TEST_F(CinemaTest, TheScreenGoneIsFreedAndItsLateAnswersOnlyTakeTheOverlayDown) {
    // A dates answer slow enough to arrive after the screen is gone.
    StubServer::Answer slow = StubServer::Answer::json(ok({"20261220,周日"}));
    slow.delay = 0.3;
    server.answer("place_movie_date", slow);
    std::weak_ptr<CinemaVC> weak;
    {
        auto plan = testsupport::StandInScreen::create("MoviePlanVC");
        mainNav()->pushViewController(plan, false);
        finishTransitions();
        getComObj()->curMovie = {{"id", "101"}};
        getComObj()->curCinema = {{"id", "3"}, {"name", "三里屯岚渡影城"}};
        plan->performSegueWithIdentifier("cinema", plan);
        finishTransitions();
        weak = visible<CinemaVC>();
        ASSERT_FALSE(weak.expired());
        // Waits until the dates request has been sent, leaving its answer pending.
        pumpUntil([&] { return server.requestCount("place_movie_date") == 1; });
    }
    goBack();
    // Popping frees the screen at once, while the request is still out.
    EXPECT_TRUE(weak.expired());
    settleRequests();
    EXPECT_FALSE(overlay().isVisible());
    // The late dates answer starts no showings request.
    EXPECT_EQ(server.requestCount("play_list"), 0u);
}

}  // namespace
