/*
 * Builds the delivery choice row: express, pickup and electronic-ticket buttons with captions, and
 * a thin brand-coloured bar under the chosen button. A tap sets every other button to its grey
 * image and the tapped one to orange, slides the bar under it, and reports the button's tag
 * through handleSendTypeChange. A newly loaded cell selects express at once; a reused one keeps
 * its selection.
 */
#include "order/OrderSendTypeCell.h"

#include <array>

#include "order/OrderCellViews.h"
#include "platform/graphics/Image.h"

namespace {

// One choice's caption and its orange and grey image names, indexed by button tag.
struct Choice {
    const char* caption;
    const char* active;
    const char* inactive;
};

const std::array<Choice, 3> kChoices{{
    {"快递", "配送_快递_橙", "配送_快递_灰"},
    {"自取", "配送_自取_橙", "配送_自取_灰"},
    {"电子票", "配送_电子票_橙", "配送_电子票_灰"},
}};

// The row's 375-point width is split into three columns of 125 points. Button 1 starts at
// 125+30=155 and is 125-60=65 wide, so it spans 155 to 220.
constexpr double kColumn = 375.0 / 3;

}  // namespace

std::shared_ptr<OrderSendTypeCell> OrderSendTypeCell::create() {
    auto cell = std::shared_ptr<OrderSendTypeCell>(new OrderSendTypeCell());
    std::array<std::weak_ptr<ui::Button>*, 3> buttons{&cell->uiBtn1, &cell->uiBtn2, &cell->uiBtn3};
    std::array<std::weak_ptr<ui::Label>*, 3> labels{&cell->uiLabel1, &cell->uiLabel2,
                                                    &cell->uiLabel3};
    for (int i = 0; i < 3; ++i) {
        auto button = ui::Button::create({i * kColumn + 30, 6, kColumn - 60, 36});
        button->setTag(i);
        button->setImage(gfx::Image::named(kChoices[i].inactive));
        button->addTarget(cell, &OrderSendTypeCell::onBtnClick, ui::ControlEvent::TouchUpInside);
        cell->contentView()->addSubview(button);
        *buttons[i] = button;
        *labels[i] = ordercell::addLabel(*cell, {i * kColumn, 44, kColumn, 18}, 13,
                                         ordercell::textColor(), ui::TextAlignment::Center);
        labels[i]->lock()->setText(kChoices[i].caption);
    }
    return cell;
}

std::shared_ptr<OrderSendTypeCell> OrderSendTypeCell::cellFromXIB(ui::TableView& table) {
    if (auto reused = dequeue(table))
        return reused;
    // Only a freshly loaded cell gets the bar, 2 points high along the bottom edge of the content;
    // a reused cell already has it.
    auto cell = loadOrderCell<OrderSendTypeCell>();
    if (!cell)
        return nullptr;
    auto& content = *cell->contentView();
    auto insp = ui::View::create({0, content.bounds().height() - 2, 30, 2});
    insp->setBackgroundColor(ordercell::brandColor());
    content.addSubview(insp);
    cell->uiInsp = insp;
    // Going through onBtnClick makes express the first choice and places the bar under it.
    if (auto express = cell->uiBtn1.lock())
        cell->onBtnClick(*express);
    return cell;
}

void OrderSendTypeCell::onBtnClick(ui::Button& button) {
    std::array<std::shared_ptr<ui::Button>, 3> buttons{uiBtn1.lock(), uiBtn2.lock(), uiBtn3.lock()};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i])
            continue;
        // Buttons are matched by address, not by tag, so the active one is exactly the button that
        // was tapped.
        if (buttons[i].get() == &button)
            actBtn = buttons[i];
        buttons[i]->setImage(gfx::Image::named(buttons[i].get() == &button ? kChoices[i].active
                                                                           : kChoices[i].inactive));
    }
    moveInsp();
    // Reports the tag set in create: 0 express, 1 pickup, 2 electronic ticket.
    if (handleSendTypeChange)
        handleSendTypeChange(button.tag());
}

void OrderSendTypeCell::moveInsp() {
    auto insp = uiInsp.lock();
    auto active = actBtn.lock();
    if (!insp || !active)
        return;
    auto& content = *contentView();
    // The button's bounds are converted into content coordinates so the bar's x and width line up
    // with the button.
    const gfx::Rect where = active->convertRect(active->bounds(), &content);
    const gfx::Rect target{where.x(), content.bounds().height() - 2, where.width(), 2};
    // drawRect also calls this method, so an unchanged frame is skipped rather than starting a new
    // animation on every redraw.
    if (insp->frame() == target)
        return;
    ui::View::animateWithDuration(kInspDuration, [insp, target] { insp->setFrame(target); });
}

void OrderSendTypeCell::drawRect(const gfx::Rect& rect) {
    OrderCell::drawRect(rect);
    // Placing the bar again on each draw keeps it under the active button after layout moves the
    // button.
    moveInsp();
}
