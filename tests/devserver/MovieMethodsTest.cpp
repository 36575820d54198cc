/*
 * Tests the ticketing chain from a movie to a showing. place_date gives a movie's dates,
 * place_list the venues showing it on a date, place_movies and place_movie_date a venue's
 * programme, play_list its showings, and get_seat a showing's hall. MovieMethodsTest adds ids(),
 * which collects each row's id so that order can be compared. The last test walks the whole chain
 * for movies 101 to 112 and checks that the answers agree with one another and with the server's
 * venue table.
 */
#include <set>

#include "tests/devserver/DevServerFixture.h"

namespace {

class MovieMethodsTest : public DevServerTest {
  protected:
    std::vector<std::string> ids(const json& rows) {
        std::vector<std::string> list;
        // value("id", "") gives an empty text for a row without an id instead of throwing.
        for (const auto& row : rows)
            list.push_back(row.value("id", ""));
        return list;
    }
};

TEST_F(MovieMethodsTest, AMoviesDatesCarryTheirWeekdayAsCaption) {
    struct Case {
        const char* id;
        json data;
    };
    // Each date is YYYYMMDD, a comma and its weekday; 20261220 is a Sunday. Movies 104 and 111
    // answer status 0 with no dates rather than a refusal.
    const Case cases[] = {
        {"101", {"20261220,周日", "20261221,周一", "20261222,周二"}},
        {"102", {"20261221,周一"}},
        {"104", json::array()},
        {"111", json::array()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto answer = get("place_date", {{"id", c.id}});
        EXPECT_EQ(answer["status"], 0);
        EXPECT_EQ(answer["data"], c.data);
    }
}

TEST_F(MovieMethodsTest, RefusedCallsAnswerBelowZeroWithAMessage) {
    // A known request that cannot be served answers -3 with the message given; missing parameters
    // answer -4. A position must be exactly two numbers, so text, a latitude of 91 and a third
    // number are all refused.
    expectRefused({
        {"place_date", {{"id", "110"}}, -3, "该影片暂停售票"},
        {"place_date", {{"id", "201"}}, -3, "影片不存在"},
        {"place_date", {}, -4, nullptr},
        {"place_list", {{"id", "101"}, {"date", "20261220"}, {"pt", "abc"}}, -3, "位置信息有误"},
        {"place_list", {{"id", "101"}, {"date", "20261220"}, {"pt", "91,116"}}, -3, "位置信息有误"},
        {"place_list",
         {{"id", "101"}, {"date", "20261220"}, {"pt", "39,116,1"}},
         -3,
         "位置信息有误"},
        {"place_movies", {{"id", "1"}}, -3, "该场馆暂无电影放映"},
        {"place_movies", {{"id", "77"}}, -3, "影院不存在"},
        {"place_movie_date", {{"placeid", "2"}, {"movieid", "106"}}, -3, "排期更新中，请稍后再试"},
        {"play_list",
         {{"placeid", "2"}, {"movieid", "101"}, {"date", "20261222"}},
         -3,
         "该日场次暂停销售"},
        {"play_list", {{"placeid", "3"}, {"movieid", "101"}}, -4, nullptr},
    });
}

TEST_F(MovieMethodsTest, VenuesComeInListOrderOrNearestFirstWithAPosition) {
    auto plain = get("place_list", {{"id", "101"}, {"date", "20261220"}});
    ASSERT_EQ(plain["status"], 0);
    EXPECT_EQ(ids(plain["data"]), (std::vector<std::string>{"2", "3", "5"}));
    const json& sanlitun = plain["data"][1];
    EXPECT_EQ(sanlitun["name"], "三里屯岚渡影城");
    EXPECT_EQ(sanlitun["addr"], "北京市朝阳区三里屯路19号");
    EXPECT_EQ(sanlitun["price"], "￥35起");
    // Without a position the distance is an empty text.
    EXPECT_EQ(sanlitun["distance"], "");
    EXPECT_EQ(sanlitun["list"], json({"19:30", "21:45"}));
    // Its only showing is sold out: no next showings.
    EXPECT_EQ(plain["data"][2]["list"], json::array());

    auto near =
        get("place_list", {{"id", "101"}, {"date", "20261221"}, {"pt", "39.936800,116.455100"}});
    ASSERT_EQ(near["status"], 0);
    EXPECT_EQ(ids(near["data"]), (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(near["data"][0]["distance"], "0m");
    EXPECT_EQ(near["data"][1]["distance"], "7.1km");

    auto none = get("place_list", {{"id", "101"}, {"date", "20270101"}});
    EXPECT_EQ(none["data"], json::array());
}

TEST_F(MovieMethodsTest, AVenuesMoviesDatesAndShowings) {
    auto movies = get("place_movies", {{"id", "3"}});
    ASSERT_EQ(movies["status"], 0);
    EXPECT_EQ(ids(movies["data"]), (std::vector<std::string>{"101", "102", "103", "105", "111"}));
    const json& first = movies["data"][0];
    EXPECT_EQ(first["title"], "星河彼岸");
    // Both title and name carry the movie's title.
    EXPECT_EQ(first["name"], "星河彼岸");
    EXPECT_EQ(first["img"], server->webBaseAddress() + "posters/1.png");

    auto dates = get("place_movie_date", {{"placeid", "3"}, {"movieid", "102"}});
    EXPECT_EQ(dates["data"], json({"20261221,周一"}));
    // Listed at the venue, not yet scheduled.
    auto coming = get("place_movie_date", {{"placeid", "3"}, {"movieid", "111"}});
    EXPECT_EQ(coming["status"], 0);
    EXPECT_EQ(coming["data"], json::array());

    auto plays = get("play_list", {{"placeid", "3"}, {"movieid", "101"}, {"date", "20261220"}});
    ASSERT_EQ(plays["status"], 0);
    ASSERT_EQ(ids(plays["data"]), (std::vector<std::string>{"5001", "5002"}));
    // Showing prices are texts in yuan, and a fractional price such as 55.5 keeps its decimals.
    EXPECT_EQ(plays["data"][0], json({{"id", "5001"},
                                      {"starttime", "19:30"},
                                      {"endtime", "21:30"},
                                      {"type", "国语2D"},
                                      {"site", "1号厅"},
                                      {"price", "35"},
                                      {"oprice", "80"}}));
    EXPECT_EQ(plays["data"][1]["price"], "55.5");
}

// Every venue a movie's date lists opens with that movie among its movies, on that date, with
// showings whose ids are unique across the programme.
TEST_F(MovieMethodsTest, TheSamplesHangTogether) {
    std::set<std::string> showingIds;
    for (int id = 101; id <= 112; ++id) {
        const std::string movie = std::to_string(id);
        auto dates = get("place_date", {{"id", movie}});
        // Refused movies, such as the one whose sales are paused, are skipped.
        if (dates["status"] != 0)
            continue;
        for (const auto& dateString : dates["data"]) {
            // The first eight characters of "YYYYMMDD,weekday" are the date that place_list and
            // play_list take.
            const std::string date = dateString.get<std::string>().substr(0, 8);
            const json venues = get("place_list", {{"id", movie}, {"date", date}})["data"];
            for (const auto& venue : venues) {
                const std::string place = venue["id"];
                SCOPED_TRACE(movie + " " + date + " " + place);
                EXPECT_TRUE(server->state().venues().find(place));
                auto shown = ids(get("place_movies", {{"id", place}})["data"]);
                EXPECT_NE(std::find(shown.begin(), shown.end(), movie), shown.end());
                auto here = get("place_movie_date", {{"placeid", place}, {"movieid", movie}});
                // place_movie_date may refuse a movie at a venue while its schedule is updating;
                // the later checks are then skipped.
                if (here["status"] != 0)
                    continue;
                EXPECT_NE(std::find(here["data"].begin(), here["data"].end(), dateString),
                          here["data"].end());
                auto plays =
                    get("play_list", {{"placeid", place}, {"movieid", movie}, {"date", date}});
                if (plays["status"] != 0)
                    continue;
                // The showings offered are those whose times the venue's row lists, each with
                // a hall at the listed price.
                EXPECT_EQ(plays["data"].size(), venue["list"].size());
                for (const auto& play : plays["data"]) {
                    const std::string showing = play["id"];
                    // insert reports false for an id already seen, so a showing repeated under
                    // another movie, date or venue fails here.
                    EXPECT_TRUE(showingIds.insert(showing).second);
                    auto hall = get("get_seat", {{"id", showing}});
                    if (showing == "5005")
                        continue;  // the sample of a refused showing
                    ASSERT_EQ(hall["status"], 0) << showing;
                    const json price = hall["data"]["unitprice"];
                    // unitprice is in cents, as a number or as text, so a price of 35 must read
                    // 3500.
                    const double cents = price.is_string() ? std::stod(price.get<std::string>())
                                                           : price.get<double>();
                    EXPECT_EQ(cents, std::stod(play["price"].get<std::string>()) * 100) << showing;
                }
            }
        }
    }
    // All but the sold-out one and two behind kept failures (5010, 5014).
    EXPECT_EQ(showingIds.size(), 11u);
}

}  // namespace
