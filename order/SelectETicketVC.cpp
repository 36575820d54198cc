/*
 * Builds and runs the coupon picker. showInVC attaches it to a host as a child view and
 * controller. loadView lays out a dimmed overlay holding a bottom panel, header buttons, a two-tab
 * bar and a table. viewDidLoad splits the current order's tickets into two lists by their type
 * field. dataAry points at the active tab's list, and selectedTicket indexes into it; Done or Back
 * calls at most one of the two callbacks and then detaches the picker.
 */
#include "order/SelectETicketVC.h"

#include <fmt/format.h>

#include "common/ComObj.h"
#include "common/ComValue.h"
#include "order/OrderCellViews.h"
#include "order/OrderInfo.h"
#include "order/TabUnderline.h"
#include "order/TicketSelectedCell.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr const char* kPickerTitle = "选择优惠券";
constexpr const char* kPickerDiscountTab = "优惠券";
constexpr const char* kPickerExchgTab = "兑换券";
constexpr const char* kPickerSelected = "单选_选择.png";
constexpr const char* kPickerUnselected = "单选_未选择.png";

}  // namespace

std::shared_ptr<SelectETicketVC> SelectETicketVC::create() {
    return std::shared_ptr<SelectETicketVC>(new SelectETicketVC());
}

// shared_from_this needs the picker to be owned by a shared_ptr already, as create() makes it.
std::shared_ptr<SelectETicketVC> SelectETicketVC::self() {
    return std::static_pointer_cast<SelectETicketVC>(shared_from_this());
}

std::shared_ptr<SelectETicketVC> SelectETicketVC::showInVC(ui::ViewController& host,
                                                           SuccessFn successFn, CancelFn cancelFn) {
    auto picker = create();
    picker->successFn = std::move(successFn);
    picker->cancelFn = std::move(cancelFn);
    auto hostView = host.view();
    // The overlay covers the host's whole area.
    picker->view()->setFrame(hostView->bounds());
    // It follows the host, which shrinks under the navigation bar the picker shows.
    picker->view()->setAutoresizingMask(ui::AutoresizingFlexibleSize);
    hostView->addSubview(picker->view());
    host.addChildViewController(picker);
    return picker;
}

void SelectETicketVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    // White level 0 at alpha 0.4 is a translucent black that dims the host behind the panel.
    root->setBackgroundColor(gfx::Color::white(0.0, 0.4));
    auto me = self();
    // The sizes are read once here; later changes reach the views only through their autoresizing
    // masks.
    const double width = root->bounds().width();
    const double height = root->bounds().height();

    // The panel takes the lower part of the screen.
    const double top = 200;
    // For a 667-point root, the panel starts at 200 and is 467 high.
    auto panel = ui::View::create({0, top, width, height - top});
    panel->setBackgroundColor(gfx::Color::whiteColor());
    panel->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    root->addSubview(panel);

    auto title = ui::Label::create({0, 0, width, 44});
    title->setText(kPickerTitle);
    title->setTextAlignment(ui::TextAlignment::Center);
    panel->addSubview(title);
    auto back = ui::Button::create({8, 0, 60, 44});
    back->setTitle("返回");
    back->setTitleColor(ordercell::brandColor());
    back->addTarget(me, &SelectETicketVC::onBack, ui::ControlEvent::TouchUpInside);
    panel->addSubview(back);
    // At width 375, Done sits at x 307 and ends at 367, the same 8-point inset as Back on the
    // left.
    auto done = ui::Button::create({width - 68, 0, 60, 44});
    done->setTitle("确定");
    done->setTitleColor(ordercell::brandColor());
    done->addTarget(me, &SelectETicketVC::onDone, ui::ControlEvent::TouchUpInside);
    panel->addSubview(done);

    // The tab bar sits under the 44-point title row and is 40 high, so the table below starts at
    // 84.
    auto bar = ui::View::create({0, 44, width, 40});
    bar->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    panel->addSubview(bar);
    uiBtnView = bar;
    // Each tab takes half the width, which is the span the underline copies from the active
    // button.
    auto discount = ui::Button::create({0, 0, width / 2, 40});
    discount->setTitle(kPickerDiscountTab);
    discount->setTitleColor(ordercell::textColor());
    discount->addTarget(me, &SelectETicketVC::onDiscountClick, ui::ControlEvent::TouchUpInside);
    bar->addSubview(discount);
    uiDiscountBtn = discount;
    auto exchg = ui::Button::create({width / 2, 0, width / 2, 40});
    exchg->setTitle(kPickerExchgTab);
    exchg->setTitleColor(ordercell::textColor());
    exchg->addTarget(me, &SelectETicketVC::onExchgClick, ui::ControlEvent::TouchUpInside);
    bar->addSubview(exchg);
    uiExchgBtn = exchg;

    // For a 667-point root, the table is 667 − 200 − 84 = 383 high.
    auto table = ui::TableView::create({0, 84, width, height - top - 84});
    table->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    panel->addSubview(table);
    tView = table;
}

void SelectETicketVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Each load starts on the discount tab with no mark.
    ticketType = 0;
    selectedTicket = -1;
    discountAry = nlohmann::json::array();
    exchgAry = nlohmann::json::array();
    // An entry whose type reads as neither 0 nor 1 goes into neither list and never shows.
    for (const auto& entry : orderinfo::tickets(getComObj()->curOrderInfo)) {
        const auto type = intValue(entry.is_object() && entry.contains("type") ? entry["type"]
                                                                               : nlohmann::json());
        if (type == 0)
            discountAry.push_back(entry);
        else if (type == 1)
            exchgAry.push_back(entry);
    }
    // The pointer targets a member, so it stays valid for the picker's lifetime.
    dataAry = &discountAry;
    if (auto table = tView.lock())
        table->reloadData();
}

void SelectETicketVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    // place removes any earlier underline and returns a new one, so repeated appearances never
    // stack bars.
    uiInspView = tabunderline::place(uiBtnView, uiInspView, activeTabButton());
}

std::weak_ptr<ui::Button> SelectETicketVC::activeTabButton() const {
    // Any ticketType other than 0 picks the exchange button.
    return ticketType == 0 ? uiDiscountBtn : uiExchgBtn;
}

void SelectETicketVC::updateInspPos() {
    tabunderline::moveUnder(uiInspView, uiBtnView, activeTabButton());
}

void SelectETicketVC::onDiscountClick(ui::Button& /*sender*/) {
    showTab(0);
}

void SelectETicketVC::onExchgClick(ui::Button& /*sender*/) {
    showTab(1);
}

void SelectETicketVC::showTab(int type) {
    // A mark belongs to the list it was made in: the other tab starts with none, so Done can
    // never hand over an entry of the wrong kind or one past the end.
    if (type != ticketType)
        selectedTicket = -1;
    ticketType = type;
    // The underline moves first. The list is swapped before the reload, so the rows drawn come
    // from the new tab.
    updateInspPos();
    dataAry = type == 0 ? &discountAry : &exchgAry;
    if (auto table = tView.lock())
        table->reloadData();
}

int SelectETicketVC::numberOfSectionsInTableView(ui::TableView& /*tableView*/) {
    return 1;
}

int SelectETicketVC::numberOfRowsInSection(ui::TableView& /*tableView*/, int /*section*/) {
    // Before viewDidLoad sets dataAry, the table has zero rows.
    return dataAry ? static_cast<int>(dataAry->size()) : 0;
}

double SelectETicketVC::heightForRowAtIndexPath(ui::TableView& tableView,
                                                const ui::IndexPath& /*path*/) {
    return TicketSelectedCell::calcHeight(tableView);
}

std::shared_ptr<ui::TableViewCell> SelectETicketVC::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& path) {
    auto cell = TicketSelectedCell::cellFromXIB(tableView);
    // A row outside the list gets the cell unfilled, rather than an index past the end.
    if (!cell || !dataAry || path.row < 0 || path.row >= static_cast<int>(dataAry->size()))
        return cell;
    const auto& entry = (*dataAry)[path.row];
    if (auto name = cell->uiName.lock())
        name->setText(fmt::format("[{}]", recordText(entry, "name")));
    if (auto expire = cell->uiExpDate.lock())
        expire->setText(fmt::format("有效期至 {}", recordText(entry, "expire")));
    // Only the row equal to selectedTicket shows the selected image; −1 matches no row.
    if (auto mark = cell->uiSelectedImg.lock())
        mark->setImage(
            gfx::Image::named(path.row == selectedTicket ? kPickerSelected : kPickerUnselected));
    return cell;
}

void SelectETicketVC::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
    // Tapping a row replaces the previous mark. The full reload redraws every row, so the old mark
    // clears, and tapping the same row again keeps it marked.
    selectedTicket = path.row;
    tableView.reloadData();
}

void SelectETicketVC::onDone(ui::Button& /*sender*/) {
    // Holds the picker until this method returns, through the callbacks and close().
    auto keep = self();
    // For example, with nothing marked (−1), or a mark of 2 in a two-entry list, Done behaves like
    // Back.
    if (selectedTicket < 0 || !dataAry || selectedTicket >= static_cast<int>(dataAry->size())) {
        if (cancelFn)
            cancelFn();
    } else if (successFn) {
        successFn((*dataAry)[selectedTicket]);
    }
    // The picker is detached in both cases, even when the matching callback is unset.
    close();
}

void SelectETicketVC::onBack(ui::Button& /*sender*/) {
    auto keep = self();
    if (cancelFn)
        cancelFn();
    close();
}

void SelectETicketVC::close() {
    // Only a loaded view is detached. The controller leaves its parent either way.
    if (isViewLoaded())
        view()->removeFromSuperview();
    removeFromParentViewController();
}
