#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "movie/MovieSeatView.h"
#include "movie/SeatObj.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// The seat choice of a showing: its hall from "get_seat", up to four picked seats shown as
// "row/seat" labels with their total, and the order that reserves them ("prepay_movie").
class SelectSeatVC : public ui::ViewController {
  public:
    static std::shared_ptr<SelectSeatVC> create();
    std::string className() const override { return "SelectSeatVC"; }

    std::weak_ptr<ui::Label> uiMovieTitle;
    std::weak_ptr<ui::Label> uiMovieInfo;
    std::weak_ptr<ui::Label> uiPrice;
    std::weak_ptr<MovieSeatView> seatView;
    std::weak_ptr<ui::View> ticketsView;
    std::weak_ptr<ui::Button> ticket1Btn;
    std::weak_ptr<ui::Button> ticket2Btn;
    std::weak_ptr<ui::Button> ticket3Btn;
    std::weak_ptr<ui::Button> ticket4Btn;

    nlohmann::json data;                                    // the seat answer
    long long unitPrice = 0;                                // cents
    std::vector<std::shared_ptr<SeatObj>> selectedSeatAry;  // in seat order

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

    void reqSeat();
    void onSeatSelectedChange(const std::vector<std::shared_ptr<SeatObj>>& seats);
    void onMakeOrder(ui::Button& sender);
    void reqPrepayPlay();
    void onBack(ui::Button& sender);

    static constexpr int kMaxSeats = 4;

  protected:
    SelectSeatVC() = default;

  private:
    std::shared_ptr<SelectSeatVC> self();
    std::array<std::shared_ptr<ui::Button>, kMaxSeats> ticketButtons() const;
};
