#pragma once

#include <cstdint>
#include <memory>

#include "order/OrderCell.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The head of an order: the picture over a blurred copy of it, the title, venue, details, seats
// and the time left to pay, counting down every second.
class OrderHeadCell : public OrderCell<OrderHeadCell> {
  public:
    static constexpr const char* kClassName = "OrderHeadCell";
    static constexpr double kHeight = 230;
    static std::shared_ptr<OrderHeadCell> create();
    ~OrderHeadCell() override;

    std::weak_ptr<ui::ImageView> uiBackImg;
    std::weak_ptr<ui::BlurView> uiBackImgBlur;
    std::weak_ptr<ui::ImageView> uiPicture;
    std::weak_ptr<ui::Label> uiLabel1;
    std::weak_ptr<ui::Label> uiLabel2;
    std::weak_ptr<ui::Label> uiLabel3;
    std::weak_ptr<ui::Label> uiLabel4;
    std::weak_ptr<ui::Label> uiTimer;
    std::weak_ptr<ui::Button> uiBackBtn;
    std::int64_t countDown = 0;  // end of the payment time, seconds since 1970
    // Runs only while the cell is in use: stopped when it leaves its table, is reused or freed.
    std::shared_ptr<foundation::Timer> timer;

    // From the shared order information record.
    void assignData();
    void assginDataFromMovice();
    void assginDataFromPlay();
    void onTimer(foundation::Timer& timer);

    void prepareForReuse() override;
    void didMoveToSuperview() override;

  private:
    OrderHeadCell() = default;
    void stopTimer();

    bool countDownStarted_ = false;
};
