/*
 * Seat choice screen for one showing. loadView builds the title labels, the seat map, a hidden bar
 * of four ticket buttons, the price label and the order button, keeping only weak references to
 * them. viewDidLoad fills the labels from the shared ComObj, hooks the map's change handler and
 * requests the hall. Each change of selection re-sorts the picks, prices them at unitPrice and
 * labels the buttons. The order button sends the picked seat ids to prepay, stores the answer's
 * "data" and performs "pay". Every callback holds the screen weakly, so a closed screen ignores
 * late answers.
 */
#include "movie/SelectSeatVC.h"

#include <fmt/format.h>

#include <algorithm>

#include "common/ComFunc.h"
#include "common/ComObj.h"
#include "order/OrderPayVC.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/StoryboardSegue.h"
#include "request/ReqCatalogue.h"

namespace {

// Handed to checkAry when the order button is tapped.
constexpr const char* kSelectNoSeat = "请选择座位";
// Shown when MovieSeatView::sizeRefusal rejects the hall map of a seat answer.
constexpr const char* kSelectUnusableAnswer = "网络错误";
// Price text with nothing picked, at start and whenever the selection empties.
constexpr const char* kSelectZeroTotal = "￥0.00";
constexpr const char* kSelectOrderTitle = "确认选座";

const gfx::Color kSelectBlue = gfx::Color::rgb255(36, 188, 255);
const gfx::Color kSelectGrey = gfx::Color::rgb255(88, 81, 83);

// A value of a server record, null when the record is no object or lacks the key.
const nlohmann::json& selectSeatField(const nlohmann::json& record, const char* key) {
    // A function-local static, so the returned reference stays valid after the call; it is a null
    // json.
    static const nlohmann::json none;
    if (!record.is_object())
        return none;
    auto it = record.find(key);
    return it == record.end() ? none : *it;
}

// The price of n seats; 0, as a missing price reads, where it would not fit 64 bits.
std::int64_t selectSeatTotal(std::int64_t unitPrice, std::size_t n) {
    std::int64_t total = 0;
    // n is bounded by kMaxCents before the cast, so the cast to int64 cannot wrap; the GCC/Clang
    // builtin then reports whether the product overflowed. Example: 3500 cents for 2 seats gives
    // 7000.
    if (n > static_cast<std::size_t>(kMaxCents) ||
        __builtin_mul_overflow(unitPrice, static_cast<std::int64_t>(n), &total))
        return 0;
    return total;
}

// Formats the seat's row and col fields into the ticket button title, e.g. row 5 col 12 fills both
// placeholders with 5 and 12.
std::string selectSeatLabel(const SeatObj& seat) {
    return fmt::format("{}排{}号", seat.row, seat.col);
}

// Shared by the three labels: a frame, a system font size and a text colour.
std::shared_ptr<ui::Label> makeSelectSeatLabel(const gfx::Rect& frame, double fontSize,
                                               const gfx::Color& color) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::systemFont(fontSize));
    label->setTextColor(color);
    return label;
}

}  // namespace

// The constructor is protected, so make_shared cannot reach it; create is the only way to build
// one, and it leaves the object owned by a shared_ptr, as self() requires.
std::shared_ptr<SelectSeatVC> SelectSeatVC::create() {
    return std::shared_ptr<SelectSeatVC>(new SelectSeatVC());
}

// shared_from_this only works once a shared_ptr owns the object, which create ensures.
std::shared_ptr<SelectSeatVC> SelectSeatVC::self() {
    return std::static_pointer_cast<SelectSeatVC>(shared_from_this());
}

void SelectSeatVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    auto me = self();
    const double width = root->bounds().width();
    const double height = root->bounds().height();

    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(me, &SelectSeatVC::onBack));

    auto movieTitle = makeSelectSeatLabel({15, 8, width - 30, 24}, 16, gfx::Color::black());
    root->addSubview(movieTitle);
    uiMovieTitle = movieTitle;
    auto movieInfo = makeSelectSeatLabel({15, 32, width - 30, 18}, 13, kSelectGrey);
    root->addSubview(movieInfo);
    uiMovieInfo = movieInfo;

    // The map takes what the labels (56), ticket bar (48) and price/order strip (60) leave.
    // Example: a 600-high view gives 436. Flexible height lets it absorb later size changes.
    auto hall = MovieSeatView::create({0, 56, width, height - 56 - 60 - 48});
    hall->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    hall->setBackgroundColor(gfx::Color::whiteColor());
    root->addSubview(hall);
    seatView = hall;

    // The bar sits right above the bottom strip and stays hidden until at least one seat is
    // picked.
    auto tickets = ui::View::create({0, height - 60 - 48, width, 48});
    tickets->setBackgroundColor(gfx::Color::rgb255(248, 248, 248));
    tickets->setHidden(true);
    tickets->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
    root->addSubview(tickets);
    ticketsView = tickets;
    // Pointers to the four named members, so the loop below can store each new button in its own
    // outlet by index.
    std::array<std::weak_ptr<ui::Button>*, kMaxSeats> outlets{&ticket1Btn, &ticket2Btn, &ticket3Btn,
                                                              &ticket4Btn};
    // Splits the width into four slots, each with a 10 gap. Example: width 375 gives slot 91.25,
    // buttons 81.25 wide at x 10, 101.25, 192.5 and 283.75; the last ends 10 short of the edge.
    const double slot = (width - 10) / kMaxSeats;
    for (int i = 0; i < kMaxSeats; ++i) {
        auto button = ui::Button::create({10 + slot * i, 8, slot - 10, 32});
        button->setTitleColor(kSelectBlue);
        button->titleLabel()->setFont(gfx::Font::systemFont(13));
        button->layer().borderColor = kSelectBlue;
        button->layer().borderWidth = 1;
        button->layer().cornerRadius = 3;
        // Each button is also hidden on its own; onSeatSelectedChange shows only as many as there
        // are picks.
        button->setHidden(true);
        tickets->addSubview(button);
        *outlets[i] = button;
    }

    auto price =
        makeSelectSeatLabel({15, height - 50, 180, 40}, 20, gfx::Color::rgb255(255, 90, 60));
    price->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
    root->addSubview(price);
    uiPrice = price;
    // The order button's only action is onMakeOrder.
    auto order = ui::Button::create({width - 160, height - 52, 145, 44});
    order->setTitle(kSelectOrderTitle);
    order->setTitleColor(gfx::Color::whiteColor());
    order->setBackgroundColor(kSelectBlue);
    order->layer().cornerRadius = 4;
    order->addTarget(me, &SelectSeatVC::onMakeOrder, ui::ControlEvent::TouchUpInside);
    order->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
    root->addSubview(order);
}

void SelectSeatVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto* com = getComObj();
    setTitle(textValue(selectSeatField(com->curCinema, "name")));
    if (auto label = uiMovieTitle.lock())
        label->setText(textValue(selectSeatField(com->curMovie, "name")));
    if (auto label = uiMovieInfo.lock())
        label->setText(fmt::format("{} {} {}", com->curMovieDate.value_or(""),
                                   textValue(selectSeatField(com->curMoviePerf, "starttime")),
                                   textValue(selectSeatField(com->curMoviePerf, "type"))));
    if (auto label = uiPrice.lock())
        label->setText(kSelectZeroTotal);
    if (auto hall = seatView.lock()) {
        // The limit matches the four ticket buttons. If the map allowed more, picks beyond the
        // fourth would get no button.
        hall->maxSelected = kMaxSeats;
        // The map stores the handler, so a strong capture would let the map keep the screen alive.
        std::weak_ptr<SelectSeatVC> weak = self();
        hall->changeHandler = [weak](const std::vector<std::shared_ptr<SeatObj>>& seats) {
            if (auto screen = weak.lock())
                screen->onSeatSelectedChange(seats);
        };
    }
    // Requested only after the handler is set.
    reqSeat();
}

void SelectSeatVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Shows the navigation bar without animation on each appearance, whatever state it was in
    // before.
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void SelectSeatVC::reqSeat() {
    auto req = ReqGetSeat::create();
    // The seat request is keyed by the current performance's "id".
    req->p->m_id = textValue(selectSeatField(getComObj()->curMoviePerf, "id"));
    std::weak_ptr<SelectSeatVC> weak = self();
    req->get(
        [weak](nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            // The answer is this screen's alone now: keep its data without a copy.
            nlohmann::json data = answer.is_object() && answer.contains("data")
                                      ? std::move(answer["data"])
                                      : nlohmann::json();
            // Any answer without an object "data" becomes an empty object, so the field lookups
            // below yield null.
            if (!data.is_object())
                data = nlohmann::json::object();
            std::string map = textValue(selectSeatField(data, "map"));
            // A hall beyond what the map can show is no usable answer: as if the call failed,
            // with the reason in the log.
            if (auto refusal = MovieSeatView::sizeRefusal(map)) {
                foundation::logLine(*refusal);
                ui::ProgressOverlay::shared().showInfoWithStatus(kSelectUnusableAnswer);
                return;
            }
            // Data and unitPrice change only after the map is accepted. A refused answer leaves
            // the previous hall and price in place.
            screen->data = std::move(data);
            // The total in onSeatSelectedChange is computed from this per-seat price.
            screen->unitPrice = centsValue(selectSeatField(screen->data, "unitprice"));
            if (auto hall = screen->seatView.lock())
                hall->assingData(std::move(map));
        },
        nullptr);
}

// Locks all four outlets; any of them may be null and is skipped by the caller.
std::array<std::shared_ptr<ui::Button>, SelectSeatVC::kMaxSeats> SelectSeatVC::ticketButtons()
    const {
    return {ticket1Btn.lock(), ticket2Btn.lock(), ticket3Btn.lock(), ticket4Btn.lock()};
}

// Receives the map's full current selection each time, not just the change.
void SelectSeatVC::onSeatSelectedChange(const std::vector<std::shared_ptr<SeatObj>>& seats) {
    auto tickets = ticketsView.lock();
    auto price = uiPrice.lock();
    // An empty selection resets the picks, price and bar, leaving the button states as they were
    // under the hidden bar.
    if (seats.empty()) {
        selectedSeatAry.clear();
        if (price)
            price->setText(kSelectZeroTotal);
        if (tickets)
            tickets->setHidden(true);
        return;
    }
    if (tickets)
        tickets->setHidden(false);
    if (price)
        price->setText(priceText(selectSeatTotal(unitPrice, seats.size())));
    // Copied, then stably sorted by sortKey, so buttons and the seat ids sent to prepay follow
    // seat order. Equal keys keep the map's order.
    selectedSeatAry = seats;
    std::stable_sort(selectedSeatAry.begin(), selectedSeatAry.end(),
                     [](const auto& a, const auto& b) { return a->sortKey() < b->sortKey(); });
    auto buttons = ticketButtons();
    for (int i = 0; i < kMaxSeats; ++i) {
        auto& button = buttons[i];
        if (!button)
            continue;
        // Buttons past the number of picks are hidden.
        if (i < static_cast<int>(selectedSeatAry.size())) {
            button->setHidden(false);
            const std::string title = selectSeatLabel(*selectedSeatAry[i]);
            button->setTitle(title);
            button->titleLabel()->setText(title);
        } else {
            button->setHidden(true);
        }
    }
}

void SelectSeatVC::onMakeOrder(ui::Button& /*sender*/) {
    // Goes on to prepay only when checkAry accepts the picks.
    if (!checkAry(selectedSeatAry, kSelectNoSeat))
        return;
    reqPrepayPlay();
}

void SelectSeatVC::reqPrepayPlay() {
    std::string seats;
    // Joins the ids in sorted order with commas. Example: ids A and B give "A,B". A seat without
    // an id still adds an empty entry, as in "A,".
    for (const auto& seat : selectedSeatAry) {
        if (!seats.empty())
            seats += ",";
        seats += seat->seatId.value_or("");
    }
    auto* com = getComObj();
    auto req = ReqPrepayMovie::create();
    req->p->m_id = textValue(selectSeatField(com->curMoviePerf, "id"));
    req->p->m_key = com->userKey();
    req->p->m_seat = seats;
    std::weak_ptr<SelectSeatVC> weak = self();
    req->get(
        [weak](nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            // Stored in the shared ComObj before the transition. It is null when the answer has no
            // "data".
            getComObj()->curOrderInfo = selectSeatField(answer, "data");
            // "pay" leads to OrderPayVC, as registered in registerSeatScenes.
            screen->performSegueWithIdentifier("pay", screen);
        },
        nullptr);
}

void SelectSeatVC::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& /*sender*/) {
    // Any other transition is left untouched.
    if (segue.identifier() != "pay")
        return;
    // Backing out of the confirmation cancels this reservation.
    if (auto pay = std::dynamic_pointer_cast<OrderPayVC>(segue.destinationViewController()))
        pay->cancelOrderOnExit = true;
}

void SelectSeatVC::onBack(ui::Button& /*sender*/) {
    // Pops this screen when it sits in a navigation controller, otherwise does nothing.
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
