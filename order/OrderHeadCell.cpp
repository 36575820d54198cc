/*
 * Lays out the order head cell and fills it from getComObj()->curOrderInfo. create stacks a
 * backdrop image under a blur view, then places the back button, the poster, four labels and the
 * countdown label, keeping each one as a weak pointer. assignData fills the parts shared by both
 * order kinds, fixes the payment deadline once and starts a repeating one-second timer on the main
 * run loop. The movie and play variants call it first and then fill the venue, details and seats
 * labels. The timer stops on reuse, on removal from the table and on destruction, and a later
 * assignData starts a new one.
 */
#include "order/OrderHeadCell.h"

#include <fmt/format.h>

#include "common/ComObj.h"
#include "common/ComValue.h"
#include "order/OrderCellViews.h"
#include "order/OrderInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ImageViewWebImage.h"

namespace {

std::shared_ptr<ui::Label> whiteLabel(ui::TableViewCell& cell, const gfx::Rect& frame,
                                      double size) {
    return ordercell::addLabel(cell, frame, size, gfx::Color::whiteColor());
}

}  // namespace

std::shared_ptr<OrderHeadCell> OrderHeadCell::create() {
    auto cell = std::shared_ptr<OrderHeadCell>(new OrderHeadCell());
    auto& content = *cell->contentView();
    // Keeps the fixed 375-point backdrop and its blur inside the cell's bounds.
    content.setClipsToBounds(true);

    auto backdrop = ui::ImageView::create(gfx::Rect{0, 0, 375, kHeight});
    backdrop->setContentMode(gfx::ContentMode::ScaleAspectFill);
    content.addSubview(backdrop);
    cell->uiBackImg = backdrop;
    // Added after the backdrop so the blur draws over it; everything added later draws over both.
    auto blur = ui::BlurView::create({0, 0, 375, kHeight});
    content.addSubview(blur);
    cell->uiBackImgBlur = blur;

    auto back = ui::Button::create({8, 20, 60, 32});
    back->setTitle("返回");
    back->setTitleColor(gfx::Color::whiteColor());
    content.addSubview(back);
    cell->uiBackBtn = back;

    auto picture = ui::ImageView::create(gfx::Rect{15, 62, 105, 150});
    picture->setContentMode(gfx::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    content.addSubview(picture);
    cell->uiPicture = picture;

    auto title = whiteLabel(*cell, {132, 62, 230, 24}, 18);
    title->setFont(gfx::Font::boldSystemFont(18));
    cell->uiLabel1 = title;
    cell->uiLabel2 = whiteLabel(*cell, {132, 92, 230, 20}, 14);
    cell->uiLabel3 = whiteLabel(*cell, {132, 116, 230, 20}, 13);
    cell->uiLabel4 = whiteLabel(*cell, {132, 140, 230, 20}, 13);
    whiteLabel(*cell, {132, 188, 100, 20}, 13)->setText("支付剩余时间");
    auto countdown =
        ordercell::addLabel(*cell, {232, 186, 100, 24}, 18, gfx::Color::rgb255(255, 140, 0));
    cell->uiTimer = countdown;
    return cell;
}

OrderHeadCell::~OrderHeadCell() {
    stopTimer();
}

void OrderHeadCell::assignData() {
    const auto& record = getComObj()->curOrderInfo;
    const std::string img = recordText(record, "img");
    // Both image views load the same "img" URL; when it is empty, showPicture only cancels pending
    // loads, so the views keep whatever they already showed.
    ordercell::showPicture(uiPicture, img);
    if (auto blur = uiBackImgBlur.lock()) {
        blur->setBlurRadius(20);
        blur->setTintColor(gfx::Color::white(0.11, 0.73));
    }
    ordercell::showPicture(uiBackImg, img);
    if (auto title = uiLabel1.lock())
        title->setText(recordText(record, "title"));

    // The countdown starts at the first fill; later answers do not move its end.
    auto& loop = foundation::RunLoop::main();
    if (!countDownStarted_) {
        countDownStarted_ = true;
        // With the wall clock at 1000 and "timeout" 900, countDown becomes 1900; a missing timeout
        // reads 0, so the deadline is now and the label shows 00:00.
        countDown = loop.clock().wallSeconds() + orderinfo::timeoutSeconds(record);
    }
    if (!timer) {
        // The timer holds the cell only weakly, so it never keeps a freed cell alive;
        // shared_from_this needs the cell to be owned by a shared_ptr, as create arranges.
        std::weak_ptr<OrderHeadCell> weak =
            std::static_pointer_cast<OrderHeadCell>(shared_from_this());
        timer = loop.scheduleTimer(1.0, true, weak, [weak](foundation::Timer& t) {
            if (auto cell = weak.lock())
                cell->onTimer(t);
        });
    }
    // Fires once at once so the label is right immediately instead of one second later.
    timer->fire();
}

void OrderHeadCell::assginDataFromMovice() {
    assignData();
    const auto& record = getComObj()->curOrderInfo;
    if (auto label = uiLabel2.lock())
        label->setText(recordText(record, "cinemaname"));
    if (auto label = uiLabel3.lock())
        label->setText(recordText(record, "info"));
    // Seats are joined with single spaces, so ["5排3座","5排4座"] becomes "5排3座 5排4座"; an absent or
    // non-array "seat" leaves the label empty.
    std::string seats;
    if (record.is_object() && record.contains("seat") && record["seat"].is_array()) {
        for (const auto& seat : record["seat"]) {
            if (!seats.empty())
                seats += " ";
            seats += textValue(seat);
        }
    }
    if (auto label = uiLabel4.lock())
        label->setText(seats);
}

void OrderHeadCell::assginDataFromPlay() {
    assignData();
    const auto& record = getComObj()->curOrderInfo;
    if (auto label = uiLabel2.lock())
        label->setText(recordText(record, "place"));
    if (auto label = uiLabel3.lock())
        label->setText(recordText(record, "info"));
    if (auto label = uiLabel4.lock())
        label->setText("");
}

void OrderHeadCell::onTimer(foundation::Timer& /*timer*/) {
    // With countDown 1900 and the clock at 1775, 125 seconds remain and the label reads "02:05";
    // once the deadline has passed it stays at "00:00", and more than 99 minutes shows three
    // minute digits.
    const std::int64_t remaining = countDown - foundation::RunLoop::main().clock().wallSeconds();
    std::string text = "00:00";
    if (remaining >= 0) {
        const auto minutes = static_cast<std::int32_t>(remaining / 60);
        const auto seconds = static_cast<std::int32_t>(remaining - 60 * std::int64_t{minutes});
        text = fmt::format("{:02d}:{:02d}", minutes, seconds);
    }
    if (auto label = uiTimer.lock())
        label->setText(text);
}

void OrderHeadCell::prepareForReuse() {
    OrderCell::prepareForReuse();
    stopTimer();
}

void OrderHeadCell::didMoveToSuperview() {
    OrderCell::didMoveToSuperview();
    if (!superview())
        stopTimer();
}

void OrderHeadCell::stopTimer() {
    if (timer)
        timer->invalidate();
    // Dropping the handle lets the next assignData schedule a fresh timer.
    timer.reset();
}
