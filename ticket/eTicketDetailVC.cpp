/*
 * Shows one electronic ticket taken from getComObj()->curETicket. viewDidLoad decides from its
 * "type" whether it is a movie ticket, shows either the pickup code or the box-office note, and
 * requests the details by the ticket's "id". The answer's "data" goes to showDetail, which keeps
 * it in detailData, pulls the seat list into seatAry, and fills the header, the venue lines and
 * the seat table. The controller is both data source and delegate of the seat table. The phone
 * button reads "tel" from detailData, so it depends on the answer having arrived.
 */
#include "ticket/eTicketDetailVC.h"

#include <fmt/format.h>

#include "common/ComFunc.h"
#include "common/ComObj.h"
#include "common/ComPhone.h"
#include "common/ComValue.h"
#include "order/OrderCellViews.h"
#include "order/OrderInfo.h"
#include "platform/net/ImageViewWebImage.h"
#include "platform/ui/NavigationController.h"
#include "request/ReqAddress.h"
#include "ticket/eTicketSeatCell.h"

namespace {

constexpr const char* kCodeTitle = "取票码";
constexpr const char* kPlayNote = "演出票请凭订单号和手机号码到场馆售票处换取纸质门票";
constexpr const char* kCall = "拨打电话";
// The lower section is placed by offsets from this header height.
constexpr double kHeadHeight = 250;

std::shared_ptr<ui::Label> addDetailLabel(ui::View& parent, const gfx::Rect& frame, double size,
                                          const gfx::Color& color) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::systemFont(size));
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

}  // namespace

std::shared_ptr<eTicketDetailVC> eTicketDetailVC::create() {
    return std::shared_ptr<eTicketDetailVC>(new eTicketDetailVC());
}

std::shared_ptr<eTicketDetailVC> eTicketDetailVC::self() {
    return std::static_pointer_cast<eTicketDetailVC>(shared_from_this());
}

void eTicketDetailVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    auto me = self();
    const double width = root->bounds().width();
    const gfx::Color white = gfx::Color::whiteColor();

    auto backdrop = ui::ImageView::create(gfx::Rect{0, 0, width, kHeadHeight});
    backdrop->setContentMode(gfx::ContentMode::ScaleAspectFill);
    backdrop->setClipsToBounds(true);
    root->addSubview(backdrop);
    uiBgImg = backdrop;
    // The blur covers the backdrop with the same frame and is added after it so it draws on top;
    // its radius and tint are set in viewDidLoad.
    auto blur = ui::BlurView::create({0, 0, width, kHeadHeight});
    root->addSubview(blur);
    uiBlurView = blur;

    // viewWillAppear hides the navigation bar, so this button is the screen's own way back.
    auto back = ui::Button::create({8, 20, 60, 32});
    back->setTitle("返回");
    back->setTitleColor(white);
    back->addTarget(me, &eTicketDetailVC::onBack, ui::ControlEvent::TouchUpInside);
    root->addSubview(back);

    auto picture = ui::ImageView::create(gfx::Rect{15, 66, 105, 150});
    picture->setContentMode(gfx::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    root->addSubview(picture);
    uiPicture = picture;
    auto title = addDetailLabel(*root, {132, 66, width - 144, 24}, 18, white);
    title->setFont(gfx::Font::boldSystemFont(18));
    uiTitle = title;
    uiAddress = addDetailLabel(*root, {132, 96, width - 144, 20}, 14, white);
    uiDate = addDetailLabel(*root, {132, 120, width - 144, 20}, 14, white);

    // The code title and the code share a band with the note below the header; viewDidLoad shows
    // only one of the two.
    auto codeTitle =
        addDetailLabel(*root, {12, kHeadHeight + 14, 70, 24}, 15, ordercell::textColor());
    codeTitle->setText(kCodeTitle);
    uiCodeTitle = codeTitle;
    auto code =
        addDetailLabel(*root, {82, kHeadHeight + 10, width - 94, 32}, 24, ordercell::brandColor());
    code->setFont(gfx::Font::boldSystemFont(24));
    uiCode = code;
    auto note =
        addDetailLabel(*root, {12, kHeadHeight + 8, width - 24, 40}, 13, ordercell::hintColor());
    note->setNumberOfLines(2);
    note->setText(kPlayNote);
    playDesc = note;

    uiCinema =
        addDetailLabel(*root, {12, kHeadHeight + 56, width - 110, 20}, 15, ordercell::textColor());
    auto call = ui::Button::create({width - 92, kHeadHeight + 52, 80, 28});
    call->setTitle(kCall);
    call->setTitleColor(ordercell::brandColor());
    call->layer().borderWidth = 1;
    call->layer().borderColor = ordercell::brandColor();
    call->layer().cornerRadius = 4;
    call->addTarget(me, &eTicketDetailVC::onTel, ui::ControlEvent::TouchUpInside);
    root->addSubview(call);
    uiAddressDetail =
        addDetailLabel(*root, {12, kHeadHeight + 82, width - 24, 20}, 13, ordercell::hintColor());

    // The table starts 10 points under the address line, which ends at kHeadHeight + 102.
    const double tableTop = kHeadHeight + 112;
    auto table = ui::TableView::create({0, tableTop, width, root->bounds().height() - tableTop});
    table->setRowHeight(40);
    // Seat rows are only shown and cannot be selected.
    table->setAllowsSelection(false);
    table->registerPrototype(eTicketSeatCell::kIdentifier,
                             [] { return eTicketSeatCell::create(); });
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    root->addSubview(table);
    tView = table;
}

void eTicketDetailVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const auto& ticket = getComObj()->curETicket;
    // A ticket without "type" passes a null value to intValue; only a type of 0 makes the ticket a
    // movie ticket.
    isMovie = intValue(ticket.is_object() && ticket.contains("type") ? ticket["type"]
                                                                     : nlohmann::json()) == 0;
    if (auto label = uiCodeTitle.lock())
        label->setHidden(!isMovie);
    if (auto label = uiCode.lock())
        label->setHidden(!isMovie);
    if (auto label = playDesc.lock())
        label->setHidden(isMovie);
    if (auto blur = uiBlurView.lock()) {
        blur->setBlurRadius(20);
        blur->setTintColor(gfx::Color::white(0.11, 0.73));
    }
    reqData();
}

void eTicketDetailVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
    // The header image starts at the very top of the screen, so scroll insets are not adjusted for
    // the hidden bar.
    setAutomaticallyAdjustsScrollViewInsets(false);
}

void eTicketDetailVC::reqData() {
    auto req = ReqCodeDetail::create();
    req->p->m_key = getComObj()->userKey();
    req->p->m_id = recordText(getComObj()->curETicket, "id");
    std::weak_ptr<eTicketDetailVC> weak = self();
    req->get(
        [weak](nlohmann::json& answer) {
            if (auto screen = weak.lock())
                screen->showDetail(answer.contains("data") ? answer["data"] : nlohmann::json());
        },
        nullptr);
}

void eTicketDetailVC::showDetail(const nlohmann::json& data) {
    detailData = data;
    // Any "seat" that is missing or not an array becomes an empty array, so the table shows no
    // rows.
    seatAry = data.is_object() && data.contains("seat") && data["seat"].is_array()
                  ? data["seat"]
                  : nlohmann::json::array();
    auto text = [&data](const char* key) { return recordText(data, key); };
    if (auto label = uiTitle.lock())
        label->setText(text("title"));
    if (auto label = uiAddress.lock())
        label->setText(text("place"));
    if (auto label = uiAddressDetail.lock())
        label->setText(text("addr"));
    if (auto label = uiDate.lock())
        label->setText(text("date"));
    // The heading uses movie-theater or venue wording depending on isMovie and appends the place
    // in parentheses, so place "X" gives "影院详情 (X)" for a movie. fmt::runtime is needed because
    // the format string is chosen at run time.
    if (auto label = uiCinema.lock())
        label->setText(
            fmt::format(fmt::runtime(isMovie ? "影院详情 ({})" : "会场详情 ({})"), text("place")));
    // The code is set even for other tickets, but its label is hidden then.
    if (auto label = uiCode.lock())
        label->setText(text("isvcode"));
    // The poster and the blurred backdrop load the same image.
    ordercell::showPicture(uiPicture, text("img"));
    ordercell::showPicture(uiBgImg, text("img"));
    if (auto table = tView.lock())
        table->reloadData();
}

void eTicketDetailVC::onTel(ui::Button& /*sender*/) {
    callPhone(recordText(detailData, "tel"));
}

void eTicketDetailVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int eTicketDetailVC::numberOfRowsInSection(ui::TableView& /*tableView*/, int /*section*/) {
    // After showDetail, seatAry is always an array, so this equals the number of seats.
    return static_cast<int>(seatAry.size());
}

std::shared_ptr<ui::TableViewCell> eTicketDetailVC::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& path) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(eTicketSeatCell::kIdentifier, path);
    // A row past the end of seatAry is returned unfilled.
    if (auto seat = std::dynamic_pointer_cast<eTicketSeatCell>(cell);
        seat && path.row < static_cast<int>(seatAry.size()))
        seat->assignData(seatAry[path.row]);
    return cell;
}
