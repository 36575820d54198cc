/*
 * Drives the order confirmation and payment screen. viewDidLoad reads the order kind and its
 * payment state; reqOrderInfo then fetches the order, replaces the shared record and decides from
 * "timeout" whether the order can still be edited. After that, prepareData rebuilds the four
 * sections of row dictionaries and reload redraws them. cellForRowAtIndexPath makes each row's
 * cell through orderCellFromXIB and wires it to the screen's state and actions. Paying first
 * validates the delivery fields, asks the server for a payment ticket and hands it to the WeChat
 * or Alipay wallet. payments_ remembers the pending payment, so only a matching wallet answer
 * leads to didPay. The buy bar lives inside the table, and placeBuyBar pins it to the visible
 * bottom.
 */
#include "order/OrderPayVC.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

#include "app/MainTabVC.h"
#include "common/ComDefine.h"
#include "common/ComFunc.h"
#include "common/ComObj.h"
#include "order/AddressSelection.h"
#include "order/OrderAddressCell.h"
#include "order/OrderAlipayPayCell.h"
#include "order/OrderCellViews.h"
#include "order/OrderCells.h"
#include "order/OrderETicketCell.h"
#include "order/OrderHeadCell.h"
#include "order/OrderInfo.h"
#include "order/OrderLongTextCell.h"
#include "order/OrderNameInputCell.h"
#include "order/OrderPhoneInputCell.h"
#include "order/OrderSendTypeCell.h"
#include "order/OrderTextCell.h"
#include "order/OrderTitleCell.h"
#include "order/OrderWeChatPayCell.h"
#include "order/SelectETicketVC.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/services/alipay/PaymentResult.h"
#include "platform/services/alipay/PaymentService.h"
#include "platform/services/wechat/Api.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/StoryboardSegue.h"
#include "request/ReqOrder.h"

namespace {

constexpr const char* kConfirmTitle = "确认订单";
constexpr const char* kUnpaid = "未支付";
constexpr const char* kDelivery = "配送方式";
constexpr const char* kSettlement = "结算信息";
constexpr const char* kGoodsAmount = "商品金额";
constexpr const char* kCoupon = "优惠券/礼品券";
constexpr const char* kOrderAmount = "订单金额";
constexpr const char* kChoosePayment = "选择支付方式";
constexpr const char* kNoPhone = "请输入电话号码";
constexpr const char* kNoAddress = "请选择地址";
constexpr const char* kNoName = "请输入姓名";
constexpr const char* kNoPayType = "请选择支付方式";
constexpr const char* kPaid = "支付成功";
constexpr const char* kPayFailed = "支付失败";
constexpr const char* kBuy = "立即支付";
// Image names for the selected and unselected radio buttons of the payment rows.
constexpr const char* kRadioOn = "单选_选择";
constexpr const char* kRadioOff = "单选_未选择";
constexpr double kBuyBarHeight = 50;
// The wallets' names in the waits for their answers and in the log.
constexpr const char* kWeChatPay = "WeChat Pay";
constexpr const char* kAlipay = "Alipay";

// Rows created without data carry an empty string as their "data".
nlohmann::json payRow(const char* type, nlohmann::json data = "") {
    return {{"type", type}, {"data", std::move(data)}};
}

nlohmann::json payTextRow(const char* title, std::string value) {
    return payRow("OrderTextCell", {{"title", title}, {"value", std::move(value)}});
}

const nlohmann::json& payRecord() {
    return getComObj()->curOrderInfo;
}

std::string payRecordText(const char* key) {
    const auto& r = payRecord();
    return r.is_object() && r.contains(key) ? textValue(r[key]) : std::string();
}

// The record's "payprice" carries the delivery charge ("shipprice") until the order is paid; it is
// charged for express only, so the amount shown drops it for the other ways. Once the order can no
// longer be paid, the record's "payprice" stands whatever is touched: a paid one's is what it was
// charged.
std::string orderAmountText(const nlohmann::json& r, bool payable, bool withShipping) {
    if (!payable || withShipping || !r.is_object() || !r.contains("payprice") ||
        !r.contains("shipprice"))
        return orderinfo::amountText(r, "payprice");
    // For a self-pickup order that can still be paid, a payprice of 58 yuan and a shipprice of 10
    // give 5800 − 1000 = 4800 cents; the max keeps a larger shipprice from showing a negative
    // amount.
    const std::int64_t cents = orderinfo::centsFromYuan(orderinfo::yuanValue(r["payprice"])) -
                               orderinfo::centsFromYuan(orderinfo::yuanValue(r["shipprice"]));
    return priceText(std::max<std::int64_t>(0, cents));
}

void showPayInfo(const std::string& text) {
    ui::ProgressOverlay::shared().showInfoWithStatus(text);
}

}  // namespace

std::shared_ptr<OrderPayVC> OrderPayVC::create() {
    return std::shared_ptr<OrderPayVC>(new OrderPayVC());
}

std::shared_ptr<OrderPayVC> OrderPayVC::self() {
    return std::static_pointer_cast<OrderPayVC>(shared_from_this());
}

void OrderPayVC::loadView() {
    ui::TableViewController::loadView();
    auto table = tableView();
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // The bottom inset equals the bar's height, so the last rows can scroll clear of the bar.
    table->setContentInset({0, 0, kBuyBarHeight, 0});
    const gfx::Rect bounds = table->bounds();

    auto bar =
        ui::View::create({0, bounds.height() - kBuyBarHeight, bounds.width(), kBuyBarHeight});
    bar->setBackgroundColor(gfx::Color::whiteColor());
    auto buy = ui::Button::create({bounds.width() - 140, 0, 140, kBuyBarHeight});
    buy->setTitle(kBuy);
    buy->setTitleColor(gfx::Color::whiteColor());
    buy->setBackgroundColor(ordercell::brandColor());
    // self() relies on shared_from_this, so the controller must already be owned by a shared_ptr,
    // as create arranges, before loadView runs.
    buy->addTarget(self(), &OrderPayVC::onPay, ui::ControlEvent::TouchUpInside);
    bar->addSubview(buy);
    // As a subview of the table, the bar moves with the scroll; placeBuyBar moves it back after
    // each scroll and reload.
    table->addSubview(bar);
    uiBuyBtn = buy;
    uiBuyView = bar;
    // The head cell carries the way back; the bar shows only over the coupon picker, and there
    // its back closes the picker.
    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::createBack(self(), &OrderPayVC::onBarBack));
}

void OrderPayVC::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    setTitle(kConfirmTitle);
    orderEditable = true;
    // Registers the screen as the receiver of WeChat answers, which arrive in onResponse.
    getComObj()->wxDelegate = std::static_pointer_cast<services::wechat::ResponseReceiver>(self());
    orderType = orderinfo::orderType(payRecord());
    // Only a "paytype" reading exactly 未支付 keeps the buy bar and editing on; a missing paytype
    // also turns them off.
    if (payRecordText("paytype") != kUnpaid || !payRecord().contains("paytype")) {
        if (auto bar = uiBuyView.lock())
            bar->setHidden(true);
        orderEditable = false;
    }
    // The defaults are the first delivery way (express to an address) and Alipay (3).
    sendType = 0;
    payType = 3;
    reqOrderInfo();
}

void OrderPayVC::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
    setAutomaticallyAdjustsScrollViewInsets(false);
}

// Server exchanges.

void OrderPayVC::reqOrderInfo() {
    auto req = ReqOrderInfo::create();
    req->p->m_id = payRecordText("id");
    req->p->m_key = getComObj()->userKey();
    req->p->m_type = orderType == 0 ? "0" : "1";
    std::weak_ptr<OrderPayVC> weak = self();
    req->get(
        [weak](nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            // An answer without "data" leaves the record null; every reader then falls back to its
            // default, and the zero timeout makes the order read-only.
            getComObj()->curOrderInfo = answer.contains("data") ? answer["data"] : nlohmann::json();
            const auto& r = payRecord();
            // An order is payable only while at least one second remains; a missing or zero
            // "timeout" hides the bar.
            screen->orderEditable = orderinfo::timeoutSeconds(r) >= 1;
            if (auto bar = screen->uiBuyView.lock())
                bar->setHidden(!screen->orderEditable);
            screen->prepareData();
            screen->reload();
        },
        [weak](nlohmann::json*) {
            // The screen closes; a fresh movie order must not keep its seats held.
            if (auto screen = weak.lock())
                screen->leave();
        });
}

void OrderPayVC::reqUpdateTicket(const std::string& ticket) {
    // Both update requests fill the same fields, so sendTicketUpdate is shared between them.
    if (orderType == 0)
        sendTicketUpdate(ReqUpdatePrepayMovie::create(), ticket);
    else
        sendTicketUpdate(ReqUpdatePrepayPlay::create(), ticket);
}

template <class Req>
void OrderPayVC::sendTicketUpdate(std::shared_ptr<Req> req, const std::string& ticket) {
    req->p->m_id = payRecordText("id");
    req->p->m_key = getComObj()->userKey();
    req->p->m_ticket = ticket;
    std::weak_ptr<OrderPayVC> weak = self();
    req->get(
        [weak](nlohmann::json&) {
            if (auto screen = weak.lock())
                screen->reqOrderInfo();
        },
        nullptr);
}

// The server's protocol sends the order's id alone here.
void OrderPayVC::reqCancelMovieOrder() {
    auto req = ReqCancelPrepayMovie::create();
    req->p->m_id = payRecordText("id");
    std::weak_ptr<OrderPayVC> weak = self();
    auto pop = [weak] {
        if (auto screen = weak.lock()) {
            if (auto nav = screen->navigationController())
                nav->popViewControllerAnimated(true);
        }
    };
    // The screen closes whether or not the cancel succeeds.
    req->get([pop](nlohmann::json&) { pop(); }, [pop](nlohmann::json*) { pop(); });
}

void OrderPayVC::onBack(ui::Button& /*sender*/) {
    leave();
}

void OrderPayVC::onBarBack(ui::Button& sender) {
    // While the coupon picker is open, back closes the picker rather than the screen.
    if (auto picker = picker_.lock())
        picker->onBack(sender);
    else
        leave();
}

void OrderPayVC::leave() {
    // When set, the screen closes only after the cancel request answers, through
    // reqCancelMovieOrder's pop.
    if (cancelOrderOnExit) {
        reqCancelMovieOrder();
        return;
    }
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// Table model.

void OrderPayVC::prepareData() {
    // Rows depend on orderType, sendType, addrObj, orderEditable and the record, so this must run
    // again after any of them changes and before reload.
    metaData =
        nlohmann::json::array({section1Data(), section2Data(), section3Data(), section4Data()});
}

nlohmann::json OrderPayVC::section1Data() const {
    return nlohmann::json::array({{{"type", "OrderHeadCell"}}});
}

nlohmann::json OrderPayVC::section2Data() const {
    nlohmann::json rows = nlohmann::json::array({payRow("OrderTitleCell", kDelivery)});
    if (orderType == 0) {
        rows.push_back(payRow("OrderPhoneInputCell"));
    } else if (orderType == 1) {
        rows.push_back(payRow("OrderSendTypeCell"));
        if (sendType == 0) {
            // Until an address is chosen, the row is the select prompt; afterwards it shows the
            // chosen address object.
            rows.push_back(addrObj.is_null() ? payRow("OrderAddressSelectCell")
                                             : payRow("OrderAddressCell", addrObj));
        } else if (sendType == 1) {
            rows.push_back(payRow("OrderNameInputCell"));
            rows.push_back(payRow("OrderPhoneInputCell"));
            const auto& r = payRecord();
            if (r.is_object() && r.contains("ticketPlaces") && r["ticketPlaces"].is_array() &&
                !r["ticketPlaces"].empty()) {
                // Pickup places are joined by newlines, and the long-text row grows with their
                // number.
                std::string places;
                for (const auto& place : r["ticketPlaces"]) {
                    if (!places.empty())
                        places += "\n";
                    places += textValue(place);
                }
                rows.push_back(payRow("OrderLongTextCell", places));
            }
        } else if (sendType == 2) {
            rows.push_back(payRow("OrderPhoneInputCell"));
        }
    }
    return rows;
}

nlohmann::json OrderPayVC::section3Data() const {
    const auto& r = payRecord();
    nlohmann::json rows = nlohmann::json::array({payRow("OrderTitleCell", kSettlement)});
    rows.push_back(payTextRow(kGoodsAmount, orderinfo::amountText(r, "price")));
    // -1 means no saving is shown and the coupon picker row appears instead. An editable order
    // with no "saveMoney" gets the picker; a read-only one shows "-" and priceText(0); a saveMoney
    // of 5 shows priceText(500) either way.
    double saving = orderEditable ? -1 : 0;
    if (r.is_object() && r.contains("saveMoney")) {
        const double saved = orderinfo::yuanValue(r["saveMoney"]);
        if (saved > 0.00001)
            saving = saved;
    }
    if (saving > -0.00001)
        rows.push_back(payTextRow(kCoupon, "-" + priceText(orderinfo::centsFromYuan(saving))));
    else
        rows.push_back(payRow("OrderETicketCell", orderinfo::tickets(r)));
    rows.push_back(payTextRow(kOrderAmount,
                              orderAmountText(r, orderEditable, orderType != 1 || sendType == 0)));
    return rows;
}

nlohmann::json OrderPayVC::section4Data() const {
    return nlohmann::json::array({payRow("OrderTitleCell", kChoosePayment),
                                  payRow("OrderDovrelPayCell"), payRow("OrderAlipayPayCell"),
                                  payRow("OrderWeChatPayCell")});
}

const nlohmann::json& OrderPayVC::itemMetaFromIndexPath(const ui::IndexPath& path) const {
    // at() throws on an index outside metaData, so index paths must come from the table built from
    // the current metaData.
    return metaData.at(path.section).at(path.row);
}

void OrderPayVC::reload() {
    tableView()->reloadData();
    // Reloaded cells may be drawn over the bar, so it is brought back to the front after every
    // reload.
    placeBuyBar();
}

void OrderPayVC::placeBuyBar() {
    auto bar = uiBuyView.lock();
    auto table = tableView();
    if (!bar || !table)
        return;
    const gfx::Rect bounds = table->bounds();
    // bounds.y() is the scroll offset: with an offset of 300 and a visible height of 667, the bar
    // sits at y 917, the visible bottom.
    bar->setFrame({0, bounds.y() + bounds.height() - kBuyBarHeight, bounds.width(), kBuyBarHeight});
    table->bringSubviewToFront(bar);
}

void OrderPayVC::didScroll(ui::ScrollView& /*scrollView*/) {
    placeBuyBar();
}

// Table.

int OrderPayVC::numberOfSectionsInTableView(ui::TableView& /*tableView*/) {
    return static_cast<int>(metaData.size());
}

int OrderPayVC::numberOfRowsInSection(ui::TableView& /*tableView*/, int section) {
    return static_cast<int>(metaData.at(section).size());
}

double OrderPayVC::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
    const auto& item = itemMetaFromIndexPath(path);
    // A row without "type" gets the 44-point default height.
    return orderCellHeight(item.value("type", ""), tableView,
                           item.contains("data") ? item["data"] : nlohmann::json());
}

std::shared_ptr<ui::TableViewCell> OrderPayVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                     const ui::IndexPath& path) {
    const auto& item = itemMetaFromIndexPath(path);
    const std::string type = item.value("type", "");
    const nlohmann::json data = item.contains("data") ? item["data"] : nlohmann::json();
    // An unknown type gives no cell; every cast below then fails and the null result is returned.
    auto cell = orderCellFromXIB(type, tableView);
    auto me = self();
    std::weak_ptr<OrderPayVC> weak = me;

    // Each branch matches one cell class by its dynamic type and fills it from the row's data or
    // from the screen's state.
    if (auto head = std::dynamic_pointer_cast<OrderHeadCell>(cell)) {
        if (orderType == 0)
            head->assginDataFromMovice();
        else if (orderType == 1)
            head->assginDataFromPlay();
        if (auto back = head->uiBackBtn.lock())
            back->addTarget(me, &OrderPayVC::onBack, ui::ControlEvent::TouchUpInside);
    } else if (auto title = std::dynamic_pointer_cast<OrderTitleCell>(cell)) {
        if (auto label = title->uiTitle.lock())
            label->setText(textValue(data));
    } else if (auto name = std::dynamic_pointer_cast<OrderNameInputCell>(cell)) {
        // The screen keeps weak pointers to the most recently configured fields; validation and
        // payment read their text from them.
        uiName = name->uiInput;
        setupInputField(name->uiInput.lock(), typedName_, &OrderPayVC::onNameChanged);
    } else if (auto phone = std::dynamic_pointer_cast<OrderPhoneInputCell>(cell)) {
        uiPhone = phone->uiInput;
        setupInputField(phone->uiInput.lock(), typedPhone_, &OrderPayVC::onPhoneChanged);
    } else if (auto address = std::dynamic_pointer_cast<OrderAddressCell>(cell)) {
        address->assginData(tableView, data);
    } else if (auto send = std::dynamic_pointer_cast<OrderSendTypeCell>(cell)) {
        // Picking a delivery way swaps the delivery rows by rebuilding the model and reloading.
        send->handleSendTypeChange = [weak](int tag) {
            auto screen = weak.lock();
            if (!screen)
                return;
            screen->sendType = tag;
            screen->prepareData();
            screen->reload();
        };
    } else if (auto text = std::dynamic_pointer_cast<OrderTextCell>(cell)) {
        if (auto label = text->uiTitle.lock())
            label->setText(textValue(data.value("title", nlohmann::json())));
        if (auto label = text->uiValue.lock())
            label->setText(textValue(data.value("value", nlohmann::json())));
    } else if (auto longText = std::dynamic_pointer_cast<OrderLongTextCell>(cell)) {
        longText->assginData(tableView, textValue(data));
    } else if (auto coupons = std::dynamic_pointer_cast<OrderETicketCell>(cell)) {
        coupons->assginData(tableView, data);
    } else if (auto weChat = std::dynamic_pointer_cast<OrderWeChatPayCell>(cell)) {
        if (auto button = weChat->uiButton.lock())
            setupPayButton(*button, 2);
    } else if (auto alipay = std::dynamic_pointer_cast<OrderAlipayPayCell>(cell)) {
        if (auto button = alipay->uiButton.lock())
            setupPayButton(*button, 3);
    }
    return cell;
}

void OrderPayVC::setupInputField(const std::shared_ptr<ui::TextField>& field,
                                 const std::optional<std::string>& kept,
                                 void (OrderPayVC::*onChanged)(ui::TextField&)) {
    if (!field)
        return;
    // A reload refills the field from the record; what the user typed wins.
    if (kept)
        field->setText(*kept);
    // Fields become read-only once the order can no longer be paid.
    field->setUserInteractionEnabled(orderEditable);
    field->addTarget(self(), onChanged, ui::ControlEvent::EditingChanged);
}

void OrderPayVC::onNameChanged(ui::TextField& field) {
    typedName_ = field.text();
}

void OrderPayVC::onPhoneChanged(ui::TextField& field) {
    typedPhone_ = field.text();
}

void OrderPayVC::setupPayButton(ui::Button& button, int tag) {
    // The radio image follows payType; onChangePayType reloads the table so every button is
    // redrawn.
    button.setImage(gfx::Image::named(payType == tag ? kRadioOn : kRadioOff));
    button.setTag(tag);
    button.setUserInteractionEnabled(orderEditable);
    button.addTarget(self(), &OrderPayVC::onChangePayType, ui::ControlEvent::TouchUpInside);
}

void OrderPayVC::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
    // Taps on rows are ignored on a read-only order.
    if (!orderEditable)
        return;
    const std::string type = itemMetaFromIndexPath(path).value("type", "");
    if (type == "OrderAddressSelectCell" || type == "OrderAddressCell") {
        performSegueWithIdentifier("selectaddr", shared_from_this());
    } else if (type == "OrderETicketCell") {
        // Scrolling stays off while the picker is shown; pickerClosed turns it back on on both the
        // choose and the close paths.
        tableView.setScrollEnabled(false);
        std::weak_ptr<OrderPayVC> weak = self();
        picker_ = SelectETicketVC::showInVC(
            *this,
            [weak](const nlohmann::json& ticket) {
                auto screen = weak.lock();
                if (!screen)
                    return;
                screen->pickerClosed();
                auto field = [&ticket](const char* key) {
                    return ticket.is_object() && ticket.contains(key) ? textValue(ticket[key])
                                                                      : std::string();
                };
                // The coupon is sent as "type_id": type "1" and id "88" give "1_88", and missing
                // fields leave their part empty.
                screen->reqUpdateTicket(fmt::format("{}_{}", field("type"), field("id")));
            },
            [weak] {
                if (auto screen = weak.lock())
                    screen->pickerClosed();
            });
    }
}

void OrderPayVC::pickerClosed() {
    tableView()->setScrollEnabled(true);
    // The picker showed the navigation bar; this screen, which never left, hides it only as it
    // appears. Hide it again and put the buy bar back at the bottom of the full height.
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    placeBuyBar();
}

void OrderPayVC::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& /*sender*/) {
    if (segue.identifier() != "selectaddr")
        return;
    std::weak_ptr<OrderPayVC> weak = self();
    selectAddressFor(segue, [weak](const nlohmann::json& address) {
        auto screen = weak.lock();
        if (!screen)
            return;
        screen->addrObj = address;
        screen->prepareData();
        screen->reload();
    });
}

bool OrderPayVC::checkSendTypeParam() {
    // Movie orders need only the phone; each delivery way of a performance order checks its own
    // fields, and any other order kind or delivery way passes.
    if (orderType == 0)
        return checkStr(fieldText(uiPhone), kNoPhone);
    if (orderType != 1)
        return true;
    switch (sendType) {
        case 0:
            return checkAndTip(!addrObj.is_null(), kNoAddress);
        case 1:
            return checkStr(fieldText(uiName), kNoName) && checkStr(fieldText(uiPhone), kNoPhone);
        case 2:
            return checkStr(fieldText(uiPhone), kNoPhone);
        default:
            return true;
    }
}

std::string OrderPayVC::fieldText(const std::weak_ptr<ui::TextField>& field) const {
    auto f = field.lock();
    return f ? f->text() : std::string();
}

// Payment.

void OrderPayVC::onChangePayType(ui::Button& sender) {
    payType = sender.tag();
    reload();
}

void OrderPayVC::onPay(ui::Button& /*sender*/) {
    if (!checkSendTypeParam())
        return;
    // Only payType 2 or 3 starts a payment; the in-house payment row has no button wired, so any
    // other value shows the choose-payment message.
    if (orderType == 0 && payType == 2)
        onPayMovieByWeChat();
    else if (orderType == 0 && payType == 3)
        onPayMovieByAlipay();
    else if (orderType == 1 && payType == 2)
        onPayPlayByWeChat();
    else if (orderType == 1 && payType == 3)
        onPayPlayByAlipay();
    else
        showPayInfo(kNoPayType);
}

template <class Req>
void OrderPayVC::sendMoviePayment(std::shared_ptr<Req> req, bool weChat) {
    req->p->m_id = payRecordText("id");
    req->p->m_key = getComObj()->userKey();
    // Movie payments send only the phone from the delivery fields.
    req->p->m_tel = fieldText(uiPhone);
    sendPayment(std::move(req), weChat);
}

void OrderPayVC::onPayMovieByWeChat() {
    sendMoviePayment(ReqPayWX::create(), true);
}

void OrderPayVC::onPayMovieByAlipay() {
    sendMoviePayment(ReqPayZFB::create(), false);
}

template <class Req>
void OrderPayVC::sendPlayPayment(std::shared_ptr<Req> req, bool weChat) {
    req->p->m_id = payRecordText("id");
    req->p->m_key = getComObj()->userKey();
    // The delivery way is sent as its decimal text, "0", "1" or "2", and each way fills only its
    // own fields below.
    req->p->m_sendmode = fmt::format("{}", sendType);
    switch (sendType) {
        case 0:
            req->p->m_addr = addrObj.is_object() && addrObj.contains("id")
                                 ? textValue(addrObj["id"])
                                 : std::string();
            break;
        case 1:
            req->p->m_name = fieldText(uiName);
            req->p->m_tel = fieldText(uiPhone);
            break;
        case 2:
            req->p->m_tel = fieldText(uiPhone);
            break;
        default:
            break;
    }
    sendPayment(std::move(req), weChat);
}

void OrderPayVC::sendPayment(std::shared_ptr<ReqBase> req, bool weChat) {
    std::weak_ptr<OrderPayVC> weak = self();
    req->get(
        [weak, weChat](nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            // The answer's "data" holds the wallet's input: the prepay id for WeChat or the order
            // string for Alipay.
            const std::string data = textValue(answer.value("data", nlohmann::json()));
            if (weChat)
                screen->payWithWeChat(data);
            else
                screen->payWithAlipay(data);
        },
        nullptr);
}

void OrderPayVC::onPayPlayByWeChat() {
    sendPlayPayment(ReqPayWXPlay::create(), true);
}

void OrderPayVC::onPayPlayByAlipay() {
    sendPlayPayment(ReqPayZFBPlay::create(), false);
}

void OrderPayVC::payWithWeChat(const std::string& prepayId) {
    services::wechat::PayRequest request;
    request.partnerId = def::weChatPartnerId();
    request.prepayId = prepayId;
    // A fresh UUID as nonce for each request; the timestamp is wall seconds narrowed to 32 bits.
    request.nonce = makeUUID();
    request.timeStamp =
        static_cast<std::uint32_t>(foundation::RunLoop::main().clock().wallSeconds());
    request.package = "Sign=WXPay";
    request.sign = signWxPay(request);
    // Recorded before sending, so onResponse can match the answer by its prepay id.
    payments_.start(kWeChatPay, prepayId);
    services::wechat::Api::sendRequest(request);
}

void OrderPayVC::payWithAlipay(const std::string& orderString) {
    std::weak_ptr<OrderPayVC> weak = self();
    payments_.start(kAlipay, orderString);
    services::alipay::PaymentService::defaultService().payOrder(
        orderString, def::kURLScheme, [weak, orderString](const nlohmann::json& result) {
            auto screen = weak.lock();
            // Only an answer that payments_ still holds for Alipay and this order string goes on
            // to success or failure.
            if (!screen || !screen->payments_.take(kAlipay, orderString))
                return;
            if (services::alipay::PaymentResult::isCompleted(result))
                screen->didPay();
            else
                showPayInfo(kPayFailed);
        });
}

std::string OrderPayVC::wxPaySignText(const services::wechat::PayRequest& request) {
    // Parts in the order of their names, the key last; the time stamp is unsigned.
    return fmt::format(
        "appid={}&noncestr={}&package={}&partnerid={}&prepayid={}&timestamp={}&key={}",
        def::kWeChatAppId, request.nonce, request.package, request.partnerId, request.prepayId,
        request.timeStamp, def::weChatPayKey());
}

std::string OrderPayVC::signWxPay(const services::wechat::PayRequest& request) {
    std::string sign = md5Upper(wxPaySignText(request));
    // Upper-cases the digest in place, whatever case md5Upper returns.
    for (auto& c : sign)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return sign;
}

void OrderPayVC::onResponse(const services::wechat::BaseResponse& response) {
    auto pay = response.as<services::wechat::PayResponse>();
    // Answers that are not pay responses, or whose prepay id is not pending, are ignored;
    // errorCode 0 counts as paid.
    if (!pay || !payments_.take(kWeChatPay, pay->prepayId))
        return;
    if (pay->errorCode == 0)
        didPay();
    else
        showPayInfo(kPayFailed);
}

void OrderPayVC::didPay() {
    // Paid once: the other wallet's late answer, or a replay, changes nothing.
    payments_.endAll();
    ui::ProgressOverlay::shared().showSuccessWithStatus(kPaid);
    auto nav = navigationController();
    auto me = self();
    // Holds the screen strongly so it stays alive until the tickets segue runs.
    auto openTickets = [me] {
        // Once the stack is back at its root, so the tickets open over the tabs.
        if (auto tab = getComObj()->mainTabVC.lock())
            tab->performSegueWithIdentifier("eticket", me);
    };
    // The tickets open as the pop-to-root completion, or at once when there is no navigation
    // controller.
    if (nav)
        nav->popToRootViewControllerAnimated(true, openTickets);
    else
        openTickets();
}
