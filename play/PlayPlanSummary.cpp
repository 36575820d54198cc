/*
 * Builds the foot of the price list in create. A caption, a minus button, a count label starting
 * at "1" and a plus button are laid out left to right at fixed x offsets. A right-aligned summary
 * label is placed 175 in from the right edge of the given frame and keeps to that edge as the view
 * widens. The buttons and labels are kept only as weak pointers.
 */
#include "play/PlayPlanSummary.h"

namespace {

std::shared_ptr<ui::Button> makeCountButton(const std::string& title, const gfx::Rect& frame) {
    auto button = ui::Button::create(frame);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::rgb255(88, 81, 83));
    button->layer().borderColor = gfx::Color::rgb255(220, 220, 220);
    button->layer().borderWidth = 1;
    button->layer().cornerRadius = 3;
    return button;
}

}  // namespace

std::shared_ptr<PlayPlanSummary> PlayPlanSummary::create(const gfx::Rect& frame) {
    auto view = std::shared_ptr<PlayPlanSummary>(new PlayPlanSummary(frame));
    auto caption = ui::Label::create({15, 10, 80, 32});
    caption->setText("购买数量");
    caption->setFont(gfx::Font::systemFont(15));
    caption->setTextColor(gfx::Color::rgb255(88, 81, 83));
    view->addSubview(caption);

    // The count sits between the buttons: minus ends at x 132, where the number starts, and the
    // number ends at 176, where plus starts.
    auto minus = makeCountButton("-", {100, 10, 32, 32});
    view->addSubview(minus);
    view->uiMinusBtn = minus;
    auto number = ui::Label::create({132, 10, 44, 32});
    number->setTextAlignment(ui::TextAlignment::Center);
    number->setText("1");
    view->addSubview(number);
    view->uiNumber = number;
    auto plus = makeCountButton("+", {176, 10, 32, 32});
    view->addSubview(plus);
    view->uiPlusBtn = plus;

    auto summary = ui::Label::create({frame.width() - 175, 10, 160, 32});
    summary->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    summary->setTextAlignment(ui::TextAlignment::Right);
    summary->setFont(gfx::Font::systemFont(18));
    summary->setTextColor(gfx::Color::rgb255(255, 90, 60));
    view->addSubview(summary);
    view->uiSummary = summary;
    return view;
}

PlayPlanSummary::PlayPlanSummary(const gfx::Rect& frame)
    : ui::CollectionViewReusableView(kReuseId, frame) {}
