/*
 * Lays out the top bar under a 20-point status strip: back button and left item pinned left, right
 * item pinned right, a centred title clear of them, and a hairline at the bottom. showItem swaps
 * the item buttons in and out of the view tree, then re-lays out. Tapping back forwards to
 * backHandler, which the owner sets.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kNavBarSideMargin = 4;
constexpr double kNavBarTitleFontSize = 17;

}  // namespace

std::shared_ptr<NavigationBar> NavigationBar::create(double width) {
    // addParts runs only after the shared_ptr exists, because addTarget with this calls
    // shared_from_this.
    std::shared_ptr<NavigationBar> bar(new NavigationBar({0, 0, width, kHeight}));
    bar->addParts();
    return bar;
}

NavigationBar::NavigationBar(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::rgb255(248, 248, 248));
    // Stretches with its superview's width.
    setAutoresizingMask(AutoresizingFlexibleWidth);
}

// Once shared, so that the parts know their bar.
void NavigationBar::addParts() {
    titleLabel_ = Label::create();
    titleLabel_->setFont(gfx::Font::boldSystemFont(kNavBarTitleFontSize));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setTextColor(gfx::Color::black());
    addSubview(titleLabel_);
    backButton_ = BarButtonItem::createBack()->button();
    backButton_->setHidden(true);
    // Needs the bar already shared; see create.
    backButton_->addTarget(this, &NavigationBar::onBackTapped, ControlEvent::TouchUpInside);
    addSubview(backButton_);
    hairline_ = View::create();
    hairline_->setBackgroundColor(gfx::Color::rgb255(178, 178, 178));
    addSubview(hairline_);
    layoutSubviews();
}

void NavigationBar::showItem(const NavigationItem& item, const std::string& title, bool canGoBack) {
    titleLabel_->setText(item.title().empty() ? title : item.title());
    auto left = item.leftBarButtonItem() ? item.leftBarButtonItem()->button() : nullptr;
    auto right = item.rightBarButtonItem() ? item.rightBarButtonItem()->button() : nullptr;
    // Detaches old buttons unless the new item reuses them, so a button kept across items is not
    // removed and re-added.
    for (auto* old : {&left_, &right_}) {
        if (*old && *old != left && *old != right)
            (*old)->removeFromSuperview();
    }
    left_ = left;
    right_ = right;
    for (auto& button : {left_, right_}) {
        // Adds only buttons not already in this bar.
        if (button && button->superview().get() != this)
            addSubview(button);
    }
    // A left item replaces the back button, and it also hides when there is no screen to go back
    // to.
    backButton_->setHidden(left_ != nullptr || !canGoBack);
    layoutSubviews();
}

std::shared_ptr<Button> NavigationBar::visibleBackControl() const {
    if (left_)
        return left_;
    return backButton_->isHidden() ? nullptr : backButton_;
}

void NavigationBar::place(const std::shared_ptr<Button>& button, bool left) {
    if (!button)
        return;
    gfx::Rect f = button->frame();
    // Buttons span the 44 points below the status strip and keep their own width.
    double height = kHeight - kStatusBarHeight;
    // With a 320-wide bar and a 60-wide button, a right button sits at x 256.
    double x = left ? kNavBarSideMargin : bounds().width() - kNavBarSideMargin - f.width();
    button->setFrame({x, kStatusBarHeight, f.width(), height});
}

void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().width();
    place(backButton_, true);
    place(left_, true);
    place(right_, false);
    // The title stays centred on the bar, clear of the buttons on both sides.
    double side = 0;
    for (auto& button : {backButton_, left_, right_}) {
        if (button && !button->isHidden())
            side = std::max(side, button->frame().width() + kNavBarSideMargin);
    }
    // Keeps the title at least 40 wide; with a 320 bar and a 60-wide back button, side is 64 and
    // the title spans 64 to 256.
    side = std::min(side, width / 2 - 20);
    titleLabel_->setFrame({side, kStatusBarHeight, width - 2 * side, kHeight - kStatusBarHeight});
    // A half-point line along the bottom edge.
    hairline_->setFrame({0, kHeight - 0.5, width, 0.5});
}

void NavigationBar::onBackTapped() {
    // An unset handler makes the tap do nothing.
    if (backHandler)
        backHandler();
}

}  // namespace ui
