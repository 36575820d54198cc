/*
 * Shows the user's coupons on a screen with two tabs. Tapping a tab sets ticketType, moves the
 * underline and refetches that tab's list, while the code field and its button redeem a coupon and
 * then refetch the current tab. The controller is its own table data source and serves rows from
 * dataAry, a JSON array that reqTickets clears before each fetch and fills from the answer. Every
 * request holds the screen weakly, so an answer that arrives after the screen is gone is dropped.
 */
#include "ticket/MyTicketVC.h"

#include "common/ComFunc.h"
#include "common/ComObj.h"
#include "order/OrderCellViews.h"
#include "order/OrderRows.h"
#include "order/TabUnderline.h"
#include "platform/ui/NavigationController.h"
#include "request/ReqAddress.h"
#include "ticket/MyTicketCell.h"

namespace {

constexpr const char* kMyTicketTitle = "优惠券";
constexpr const char* kMyTicketDiscountTab = "优惠券";
constexpr const char* kMyTicketExchgTab = "兑换券";
constexpr const char* kMyTicketCodePlaceholder = "请输入兑换码";
constexpr const char* kMyTicketAdd = "兑换";
constexpr const char* kMyTicketNoCode = "请输入优惠券/礼品卡兑换码";

}  // namespace

std::shared_ptr<MyTicketVC> MyTicketVC::create() {
    return std::shared_ptr<MyTicketVC>(new MyTicketVC());
}

std::shared_ptr<MyTicketVC> MyTicketVC::self() {
    // shared_from_this needs the screen to be owned by a shared_ptr already, which create
    // provides.
    return std::static_pointer_cast<MyTicketVC>(shared_from_this());
}

void MyTicketVC::loadView() {
    ui::ViewController::loadView();
    setTitle(kMyTicketTitle);
    auto root = view();
    auto me = self();
    const double width = root->bounds().width();
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(me, &MyTicketVC::onBack));

    auto bar = ui::View::create({0, 0, width, 40});
    bar->setBackgroundColor(gfx::Color::whiteColor());
    root->addSubview(bar);
    uiBtnView = bar;
    auto discount = ui::Button::create({0, 0, width / 2, 40});
    discount->setTitle(kMyTicketDiscountTab);
    discount->setTitleColor(ordercell::textColor());
    discount->addTarget(me, &MyTicketVC::onDiscountClick, ui::ControlEvent::TouchUpInside);
    bar->addSubview(discount);
    uiDiscountBtn = discount;
    auto exchg = ui::Button::create({width / 2, 0, width / 2, 40});
    exchg->setTitle(kMyTicketExchgTab);
    exchg->setTitleColor(ordercell::textColor());
    exchg->addTarget(me, &MyTicketVC::onExchgClick, ui::ControlEvent::TouchUpInside);
    bar->addSubview(exchg);
    uiExchgBtn = exchg;

    // The field stops 100 points short of the right edge to leave room for the 68-point button at
    // width - 80; at width 375 the field spans 12 to 287 and the button spans 295 to 363.
    auto code = ui::TextField::create({12, 48, width - 100, 36});
    code->setPlaceholder(kMyTicketCodePlaceholder);
    code->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    root->addSubview(code);
    uiCodeInput = code;
    auto add = ui::Button::create({width - 80, 48, 68, 36});
    add->setTitle(kMyTicketAdd);
    add->setTitleColor(gfx::Color::whiteColor());
    add->setBackgroundColor(ordercell::brandColor());
    add->layer().cornerRadius = 4;
    add->addTarget(me, &MyTicketVC::onAddClick, ui::ControlEvent::TouchUpInside);
    root->addSubview(add);

    // 92 is the code row's top (48) plus its height (36) plus an 8-point gap.
    const double tableTop = 92;
    auto table = ui::TableView::create({0, tableTop, width, root->bounds().height() - tableTop});
    // The table's height follows the root view when the root is resized.
    table->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    table->registerPrototype(MyTicketCell::kIdentifier, [] { return MyTicketCell::create(); });
    // The screen derives from two bases, so it is cast explicitly to the data source interface.
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    root->addSubview(table);
    tView = table;
}

void MyTicketVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The screen always opens on the discount tab.
    ticketType = 0;
    reqDiscountTicket();
}

void MyTicketVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    // The returned underline is kept in uiInspView so that updateInspPos moves that same view
    // later.
    uiInspView = tabunderline::place(uiBtnView, uiInspView, activeTabButton());
}

std::weak_ptr<ui::Button> MyTicketVC::activeTabButton() const {
    // Any value other than 0 counts as the exchange tab.
    return ticketType == 0 ? uiDiscountBtn : uiExchgBtn;
}

void MyTicketVC::updateInspPos() {
    tabunderline::moveUnder(uiInspView, uiBtnView, activeTabButton());
}

void MyTicketVC::reqDiscountTicket() {
    reqTickets(0);
}

void MyTicketVC::reqExchgTicket() {
    reqTickets(1);
}

void MyTicketVC::reqTickets(int type) {
    // The other tab's rows never stand under this one, not even while it loads.
    dataAry = nullptr;
    if (auto table = tView.lock())
        table->reloadData();
    std::shared_ptr<ReqBase> req;
    // Any type other than 0 requests exchange vouchers.
    if (type == 0) {
        auto discount = ReqTicket0::create();
        discount->p->m_key = getComObj()->userKey();
        req = discount;
    } else {
        auto exchange = ReqTicket1::create();
        exchange->p->m_key = getComObj()->userKey();
        req = exchange;
    }
    // A weak capture means a pending request does not keep a closed screen alive.
    std::weak_ptr<MyTicketVC> weak = self();
    req->get(
        [weak, type](nlohmann::json& answer) {
            auto screen = weak.lock();
            // A late answer of the tab the user left is not shown under the other one.
            if (!screen || screen->ticketType != type)
                return;
            screen->dataAry = orderrows::listOf(answer);
            if (auto table = screen->tView.lock())
                table->reloadData();
        },
        nullptr);
}

void MyTicketVC::reqAddTicket() {
    auto field = uiCodeInput.lock();
    auto req = ReqAddTicket::create();
    req->p->m_id = field ? field->text() : std::string();
    req->p->m_key = getComObj()->userKey();
    std::weak_ptr<MyTicketVC> weak = self();
    req->get(
        [weak](nlohmann::json&) {
            auto screen = weak.lock();
            if (!screen)
                return;
            if (auto code = screen->uiCodeInput.lock())
                code->setText("");
            if (screen->ticketType == 0)
                screen->reqDiscountTicket();
            else
                screen->reqExchgTicket();
        },
        nullptr);
}

void MyTicketVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void MyTicketVC::onDiscountClick(ui::Button& /*sender*/) {
    ticketType = 0;
    // ticketType must be set first, because activeTabButton reads it here and the fetch's answer
    // is matched against it.
    updateInspPos();
    reqDiscountTicket();
}

void MyTicketVC::onExchgClick(ui::Button& /*sender*/) {
    ticketType = 1;
    updateInspPos();
    reqExchgTicket();
}

void MyTicketVC::onAddClick(ui::Button& /*sender*/) {
    auto field = uiCodeInput.lock();
    // An empty code, or a missing field, stops here when checkStr fails, before any request is
    // made.
    if (!checkStr(field ? field->text() : std::string(), kMyTicketNoCode))
        return;
    reqAddTicket();
}

int MyTicketVC::numberOfSectionsInTableView(ui::TableView& /*tableView*/) {
    return 1;
}

int MyTicketVC::numberOfRowsInSection(ui::TableView& /*tableView*/, int /*section*/) {
    // A null or non-array list gives zero rows.
    return dataAry.is_array() ? static_cast<int>(dataAry.size()) : 0;
}

double MyTicketVC::heightForRowAtIndexPath(ui::TableView& /*tableView*/, const ui::IndexPath&) {
    return MyTicketCell::kHeight;
}

std::shared_ptr<ui::TableViewCell> MyTicketVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                     const ui::IndexPath& path) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(MyTicketCell::kIdentifier, path);
    auto ticket = std::dynamic_pointer_cast<MyTicketCell>(cell);
    // A row past the end of the list, for example after dataAry was cleared, returns the dequeued
    // cell without filling it.
    if (!ticket || !dataAry.is_array() || path.row >= static_cast<int>(dataAry.size()))
        return cell;
    // The current tab chooses the filler, so every visible row uses the same layout.
    if (ticketType != 0)
        ticket->assignExchgData(dataAry[path.row]);
    else
        ticket->assignDiscountData(dataAry[path.row]);
    return cell;
}
