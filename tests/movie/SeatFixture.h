#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/ComObj.h"
#include "movie/MovieSeatView.h"
#include "movie/SelectSeatVC.h"
#include "order/OrderPayVC.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UserInput.h"
#include "tests/harness/AppHarness.h"
#include "tests/harness/StandInScreen.h"

// The application launched, a signed-in user at a venue's schedule, and the seat choice opened
// from one of its showings.
class SeatTest : public testsupport::AppTest {
  protected:
    using Kind = ui::ProgressOverlay::Kind;

    void SetUp() override {
        launch();
        getComObj()->setUserKey("K1");
        // Until the order confirmation is in the storyboard, a plain screen of its class.
        auto board = ui::Application::shared().storyboard();
        if (!board->hasScene("OrderPayVC"))
            board->registerScene("OrderPayVC",
                                 [] { return testsupport::StandInScreen::create("OrderPayVC"); });
        // The confirmation asks for the order it shows.
        server.answer(
            "order_info",
            {{"status", 0},
             {"data",
              {{"id", "M9"}, {"seat", {"5排8座"}}, {"timeout", 900}, {"paytype", "未支付"}}}});
        // A screen of the venue schedule's class, for opening the seat choice the way it does.
        schedule = testsupport::StandInScreen::create("CinemaVC");
        mainNav()->pushViewController(schedule, false);
        finishTransitions();
    }

    // What the venue schedule stores before "selectseat", then the transition.
    std::shared_ptr<SelectSeatVC> openFromSchedule() {
        auto* com = getComObj();
        com->curCinema = {{"id", 3}, {"name", "星光影城"}, {"addr", "人民路1号"}};
        com->curMovieDate = "20261214";
        com->curMoviePerf = {{"id", 77},         {"starttime", "19:30"}, {"endtime", "21:30"},
                             {"type", "英语3D"}, {"site", "2号厅"},      {"price", "35"},
                             {"oprice", "60"}};
        com->curMovie = {{"id", "101"}, {"img", "x.png"}, {"title", "星际"}, {"name", "星际穿越"}};
        schedule->performSegueWithIdentifier("selectseat", schedule);
        finishTransitions();
        return visible<SelectSeatVC>();
    }
    // Opens the seat choice and waits for its seat answer.
    std::shared_ptr<SelectSeatVC> openWithMap(const std::string& map, nlohmann::json price = 3500) {
        server.answer("get_seat",
                      {{"status", 0}, {"data", {{"unitprice", std::move(price)}, {"map", map}}}});
        auto screen = openFromSchedule();
        waitForAnswer("get_seat");
        return screen;
    }

    std::shared_ptr<MovieSeatView> hall() const { return find<MovieSeatView>(); }
    // Taps the seat the user is told as row/number; false when no finger reaches it or it is a
    // sold seat (the tap lands, and must change nothing).
    bool tapSeat(int row, int number) {
        auto map = hall();
        auto place = map ? map->findPlace(row, number) : std::nullopt;
        if (!place)
            return false;
        const bool reached = ui::UserInput::tap(map, place->frame.center());
        return reached && place->state != ui::PlaceGrid::State::Taken;
    }
    // The shown ticket labels, in order.
    std::vector<std::string> ticketLabels() const {
        std::vector<std::string> labels;
        auto screen = visible<SelectSeatVC>();
        if (!screen || !screen->ticketsView.lock() || screen->ticketsView.lock()->isHidden())
            return labels;
        for (auto& weak :
             {screen->ticket1Btn, screen->ticket2Btn, screen->ticket3Btn, screen->ticket4Btn}) {
            auto button = weak.lock();
            if (button && !button->isHidden())
                labels.push_back(button->currentTitle());
        }
        return labels;
    }
    std::string total() const {
        auto screen = visible<SelectSeatVC>();
        auto label = screen ? screen->uiPrice.lock() : nullptr;
        return label ? label->text() : std::string();
    }
    // The order confirmation opened by "pay" is on top.
    bool confirmationShown() const {
        auto top = mainNav()->topViewController();
        return top && top->className() == "OrderPayVC";
    }

    std::shared_ptr<testsupport::StandInScreen> schedule;
};
