/*
 * Lays out a fixed-height coloured bar. The constructor places a centred, white, bold title label
 * between two button-wide gutters below the status-bar strip, and makeButton puts white-titled
 * buttons in those gutters. addBackButton uses the left gutter and addRightButton the right one,
 * keeping only the latest right button.
 */
#include "common/NavBarView.h"

namespace {

constexpr double kNavBarStatusBar = 20;
constexpr double kNavBarButtonWidth = 60;

const gfx::Color& navBarColor() {
    static const gfx::Color color = gfx::Color::rgb255(36, 188, 255);
    return color;
}

}  // namespace

std::shared_ptr<NavBarView> NavBarView::create(const std::string& title, double width) {
    std::shared_ptr<NavBarView> bar(new NavBarView({0, 0, width, kHeight}));
    bar->setTitle(title);
    return bar;
}

NavBarView::NavBarView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(navBarColor());
    // With the default width 375 the label spans x 60 to 315 and y 20 to 64.
    titleLabel_ =
        ui::Label::create({kNavBarButtonWidth, kNavBarStatusBar,
                           frame.width() - 2 * kNavBarButtonWidth, kHeight - kNavBarStatusBar});
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(gfx::Color::whiteColor());
    titleLabel_->setFont(gfx::Font::boldSystemFont(17));
    addSubview(titleLabel_);
}

void NavBarView::setTitle(const std::string& title) {
    titleLabel_->setText(title);
}

const std::string& NavBarView::title() const {
    return titleLabel_->text();
}

std::shared_ptr<ui::Button> NavBarView::makeButton(const std::string& title, double x) {
    auto button =
        ui::Button::create({x, kNavBarStatusBar, kNavBarButtonWidth, kHeight - kNavBarStatusBar});
    button->setTitle(title);
    button->setTitleColor(gfx::Color::whiteColor());
    addSubview(button);
    return button;
}

std::shared_ptr<ui::Button> NavBarView::addBackButton() {
    return makeButton("返回", 0);
}

std::shared_ptr<ui::Button> NavBarView::addRightButton(const std::string& title) {
    // The earlier right button is taken off the bar before a new one fills the same gutter.
    if (rightButton_)
        rightButton_->removeFromSuperview();
    // A 375-wide bar puts the right button at x 315.
    rightButton_ = makeButton(title, frame().width() - kNavBarButtonWidth);
    return rightButton_;
}
