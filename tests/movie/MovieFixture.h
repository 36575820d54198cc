#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ComObj.h"
#include "common/HMenuView.h"
#include "movie/CinemaVC.h"
#include "movie/MoviePlanVC.h"
#include "platform/services/location/LocationService.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/harness/AppHarness.h"
#include "tests/harness/StandInScreen.h"

// The application launched, a signed-in user, and helpers to open the movie dates as the
// catalogue detail does and a venue's schedule as the movie dates do.
class MovieTest : public testsupport::AppTest {
  protected:
    using Kind = ui::ProgressOverlay::Kind;
    using json = nlohmann::json;
    using Pairs = testsupport::StubServer::Pairs;

    static json ok(json data) {
        return {{"status", 0}, {"msg", "成功"}, {"data", std::move(data)}};
    }
    static json venue(const std::string& id, const std::string& name, json list) {
        return {{"id", id},
                {"name", name},
                {"price", "￥35起"},
                {"addr", name + "路1号"},
                {"distance", "1.2km"},
                {"list", std::move(list)}};
    }
    static json movie(const std::string& id, const std::string& title) {
        return {{"id", id},
                {"img", "http://127.0.0.1:1/" + id + ".png"},
                {"title", title},
                {"name", title + "（影片）"}};
    }
    static json showing(const std::string& id, const std::string& start, const std::string& end,
                        json price, json oprice) {
        return {{"id", id},        {"starttime", start}, {"endtime", end},  {"type", "国语2D"},
                {"site", "1号厅"}, {"price", price},     {"oprice", oprice}};
    }

    void SetUp() override {
        launch();
        getComObj()->setUserKey("K1");
        // The seat choice may not be built yet: a stand-in of its class.
        auto board = ui::Application::shared().storyboard();
        if (!board->hasScene("SelectSeatVC"))
            board->registerScene("SelectSeatVC",
                                 [] { return testsupport::StandInScreen::create("SelectSeatVC"); });
    }

    // As the catalogue detail does: the movie stored, then "movieplan" with no sender.
    std::shared_ptr<MoviePlanVC> openPlan(json curMovie = {{"id", 101}, {"name", "星河彼岸"}}) {
        detail = testsupport::StandInScreen::create("GoodsDetailVC");
        mainNav()->pushViewController(detail, false);
        finishTransitions();
        getComObj()->curMovie = std::move(curMovie);
        detail->performSegueWithIdentifier("movieplan", nullptr);
        finishTransitions();
        return visible<MoviePlanVC>();
    }
    // As the movie dates do: the venue stored, then "cinema"; waits for the chain to end.
    std::shared_ptr<CinemaVC> openCinema(json curMovie,
                                         json curCinema = {{"id", "3"},
                                                           {"name", "三里屯岚渡影城"},
                                                           {"addr", "三里屯路19号"}}) {
        auto plan = testsupport::StandInScreen::create("MoviePlanVC");
        mainNav()->pushViewController(plan, false);
        finishTransitions();
        getComObj()->curMovie = std::move(curMovie);
        getComObj()->curCinema = std::move(curCinema);
        plan->performSegueWithIdentifier("cinema", plan);
        finishTransitions();
        settleRequests();
        return visible<CinemaVC>();
    }

    // Until no request is in flight and the loading overlay is down.
    bool settleRequests() {
        bool done = pumpUntil([&] { return overlay().kind() != Kind::Status; });
        finishTransitions();
        return done;
    }
    std::vector<std::string> menuTitles(const std::shared_ptr<HMenuView>& menu) const {
        std::vector<std::string> titles;
        if (menu) {
            for (auto& button : menu->btnAry)
                titles.push_back(button->currentTitle());
        }
        return titles;
    }
    // Taps a date of the menu and waits for what it asks.
    bool tapDate(const std::shared_ptr<HMenuView>& menu, std::size_t index) {
        if (!menu || index >= menu->btnAry.size())
            return false;
        bool tapped = tap(menu->btnAry[index]);
        settleRequests();
        return tapped;
    }
    // One joined text per visible row of the table.
    std::vector<std::string> rowTexts(const std::shared_ptr<ui::TableView>& table) const {
        std::vector<std::string> rows;
        if (!table)
            return rows;
        for (auto& path : table->indexPathsForVisibleRows()) {
            std::string joined;
            for (auto& text : shownTexts(table->cellForRowAtIndexPath(path)))
                joined += (joined.empty() ? "" : "|") + text;
            rows.push_back(joined);
        }
        return rows;
    }
    std::vector<std::string> sentValues(const std::string& method, const std::string& key) const {
        std::vector<std::string> values;
        for (auto& request : server.requests(method))
            values.push_back(request.param(key).value_or("(none)"));
        return values;
    }
    static services::location::LocationService& location() {
        return services::location::LocationService::shared();
    }

    std::shared_ptr<testsupport::StandInScreen> detail;
};
