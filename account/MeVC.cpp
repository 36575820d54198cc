/*
 * Builds the "me" tab as a one-section static table of eight rows: a header with avatar, name and
 * level, four link rows, a row of three buttons, a spacer and a service-phone row. Every
 * appearance runs loginCheck, which asks the sign-in gate. With a user, it fills the header from
 * the shared profile record in ComObj, fetching that record through ReqMe first if none is held.
 * Without a user, it switches the main tab controller to its first tab. Taps on rows and buttons
 * become segues performed on the main tab controller, and the widget outlets are weak, so each use
 * locks them first.
 */
#include "account/MeVC.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "app/MainNavVC.h"
#include "app/MainTabVC.h"
#include "common/ComActions.h"
#include "common/ComDefine.h"
#include "common/ComObj.h"
#include "common/ComValue.h"
#include "common/UserInfo.h"
#include "platform/net/ImageViewWebImage.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "request/ReqAccount.h"

namespace {

// The status in a failed ReqMe answer that makes reqInfo drop the stored key and run the gate
// again; any other status is ignored.
constexpr int kStatusBadKey = -2;
// Every cell is laid out against this fixed width, so the three buttons in the buttons row are 125
// points each.
constexpr double kWidth = 375;

// Rows are told apart by their index alone.
enum Row {
    // Each value must equal its cell's position in the list given to setStaticSections in
    // loadView; moving a cell there without renumbering here sends taps to the wrong destination.
    kRowHeader = 0,
    kRowOrders = 1,
    kRowButtons = 2,
    kRowAccount = 3,
    kRowFavourites = 4,
    kRowAddresses = 5,
    kRowSpacer = 6,
    kRowService = 7,
};

// Used for the header, the buttons row and the spacer, which show no highlight and have no case in
// didSelectRowAtIndexPath.
std::shared_ptr<ui::TableViewCell> makeCell(double height) {
    auto cell = ui::TableViewCell::create({}, {0, 0, kWidth, height});
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    return cell;
}

// A 48-point row with a disclosure indicator; its tap is handled by row index in
// didSelectRowAtIndexPath, which also deselects it.
std::shared_ptr<ui::TableViewCell> linkCell(const std::string& text) {
    auto cell = ui::TableViewCell::create({}, {0, 0, kWidth, 48});
    cell->textLabel()->setText(text);
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

// Action is a MeVC member taking ui::Button&, sent to target on touch-up-inside; the title colour
// set here is overridden for the header's button.
template <class Action>
std::shared_ptr<ui::Button> makeButton(const std::shared_ptr<MeVC>& target, Action action,
                                       const std::string& title, const gfx::Rect& frame) {
    auto button = ui::Button::create(frame);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::darkGrayColor());
    button->addTarget(target, action, ui::ControlEvent::TouchUpInside);
    return button;
}

}  // namespace

std::shared_ptr<MeVC> MeVC::create() {
    return std::shared_ptr<MeVC>(new MeVC());
}

std::shared_ptr<MeVC> MeVC::self() {
    return std::static_pointer_cast<MeVC>(shared_from_this());
}

void MeVC::loadView() {
    ui::StaticTableViewController::loadView();
    // self() relies on shared_from_this, so the page must already be owned by a shared_ptr, as
    // create() ensures; otherwise std::bad_weak_ptr is thrown.
    auto me = self();

    auto header = makeCell(160);
    header->contentView()->setBackgroundColor(gfx::Color::rgb255(36, 188, 255));
    auto avatar = ui::ImageView::create({20, 50, 80, 80});
    header->contentView()->addSubview(avatar);
    // The outlets are weak; the header cell owns these views through its content view.
    uiUserImg = avatar;
    auto name = ui::Label::create({116, 64, 200, 24});
    name->setTextColor(gfx::Color::whiteColor());
    header->contentView()->addSubview(name);
    uiUserId = name;
    auto level = ui::Label::create({116, 96, 48, 20});
    level->setFont(gfx::Font::systemFont(12));
    level->setTextAlignment(ui::TextAlignment::Center);
    level->setBackgroundColor(gfx::Color::rgb255(255, 180, 0));
    level->setTextColor(gfx::Color::whiteColor());
    header->contentView()->addSubview(level);
    uiLevel = level;
    auto config = makeButton(me, &MeVC::onConfig, "设置", {315, 24, 50, 30});
    config->setTitleColor(gfx::Color::whiteColor());
    header->contentView()->addSubview(config);

    auto buttons = makeCell(64);
    // third is 125, so the buttons start at x 0, 125 and 250 and together span the full 375.
    const double third = kWidth / 3;
    buttons->contentView()->addSubview(
        makeButton(me, &MeVC::onWaitPay, "待付款", {0, 8, third, 48}));
    buttons->contentView()->addSubview(
        makeButton(me, &MeVC::onETicket, "电子票", {third, 8, third, 48}));
    buttons->contentView()->addSubview(
        makeButton(me, &MeVC::onMyTicket, "优惠券", {2 * third, 8, third, 48}));

    // Section header height 0; the order of the cells is the Row order: header 0, orders 1,
    // buttons 2, account 3, favourites 4, addresses 5, spacer 6, service 7.
    setStaticSections({{0,
                        {header, linkCell("全部订单"), buttons, linkCell("账户信息"),
                         linkCell("我的收藏"), linkCell("收货地址"), makeCell(12),
                         linkCell(fmt::format("客服电话 {}", def::kServicePhone))}}});
}

void MeVC::viewDidLoad() {
    ui::StaticTableViewController::viewDidLoad();
    if (auto avatar = uiUserImg.lock()) {
        auto& layer = avatar->layer();
        layer.masksToBounds = true;
        // A corner radius of half the 80-point width gives a radius of 40, which turns the square
        // avatar into a circle.
        layer.cornerRadius = avatar->frame().size.width / 2;
        layer.borderColor = gfx::Color::rgba(0, 0, 0, 0.35);
        layer.borderWidth = 2.0;
    }
    if (auto level = uiLevel.lock()) {
        level->layer().masksToBounds = true;
        level->layer().cornerRadius = level->frame().size.width / 2;
    }
    // Cleared on load so that the first viewWillAppear is able to start a check.
    inLoginCheck = false;
}

void MeVC::viewWillAppear(bool animated) {
    ui::StaticTableViewController::viewWillAppear(animated);
    loginCheck();
}

// The flag is cleared only when checkLogin's callback runs, so any appearance between the start of
// a check and its answer returns here at once.
void MeVC::loginCheck() {
    if (inLoginCheck)
        return;
    inLoginCheck = true;
    // Held weakly so that a pending gate does not keep the page alive; if the page is gone, the
    // callback returns without touching the flag.
    std::weak_ptr<MeVC> weak = self();
    checkLogin([weak](bool ok) {
        auto page = weak.lock();
        if (!page)
            return;
        if (ok) {
            // A record already held is shown without a request, so a record replaced elsewhere, as
            // the account editor does, shows on the next appearance; only a null record is
            // fetched.
            if (!getComObj()->userInfo.is_null())
                page->reloadInfo();
            else
                page->reqInfo();
        } else if (auto tab = getComObj()->mainTabVC.lock()) {
            // The first tab, so the page is left when no one signs in.
            tab->setSelectedIndex(0);
        }
        // Cleared after acting, so the loginCheck run by reqInfo's failure handler, which comes
        // later, is not blocked.
        page->inLoginCheck = false;
    });
}

// Returns without touching the labels while the record is not loaded; the level is shown with a
// prefix, for example level 3 becomes "Lv3".
void MeVC::reloadInfo() {
    UserInfo info(getComObj()->userInfo);
    if (!info.isLoaded())
        return;
    // An empty image URL leaves whatever the avatar showed before.
    if (auto avatar = uiUserImg.lock(); avatar && !info.img().empty())
        net::setImageWithURL(avatar, info.img());
    if (auto name = uiUserId.lock())
        name->setText(info.name());
    if (auto level = uiLevel.lock())
        level->setText(fmt::format("Lv{}", info.level()));
}

// On success the record is replaced by the answer's data, or by null json when data is absent; a
// null record sends the next passing gate check back here.
void MeVC::reqInfo() {
    auto req = ReqMe::create();
    req->p->m_key = getComObj()->userKey();
    std::weak_ptr<MeVC> weak = self();
    req->get(
        [weak](nlohmann::json& answer) {
            auto data = answer.find("data");
            // Moved, not copied: the answer is this block's to take apart.
            getComObj()->userInfo = data != answer.end() ? std::move(*data) : nlohmann::json();
            if (auto page = weak.lock())
                page->reloadInfo();
        },
        [weak](nlohmann::json* answer) {
            // A null answer, or any status other than kStatusBadKey, leaves the page and the key
            // as they are; a missing status is read from null json.
            if (!answer || intValue(answer->value("status", nlohmann::json())) != kStatusBadKey)
                return;
            // The key is no longer valid: it goes before the sign-in screens come up. They come
            // up through this page's own check, so that going back from them leaves for the
            // first tab, and the page does not ask again while they close.
            getComObj()->setUserKey(std::nullopt);
            // When the page is gone, the gate still runs, with no callback to act on its result.
            if (auto page = weak.lock())
                page->loginCheck();
            else
                checkLogin(nullptr);
        });
}

// Each header and buttons-row action goes through performTabSegue, so nothing opens while the tab
// controller is released.
void MeVC::onConfig(ui::Button& /*sender*/) {
    performTabSegue("config");
}

void MeVC::onWaitPay(ui::Button& /*sender*/) {
    performTabSegue("waitpay");
}

void MeVC::onETicket(ui::Button& /*sender*/) {
    performTabSegue("eticket");
}

void MeVC::onMyTicket(ui::Button& /*sender*/) {
    performTabSegue("myticket");
}

void MeVC::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // Deselected with animation so that link rows do not stay highlighted after the tap.
    tableView.deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.row) {
        case kRowOrders:
            performTabSegue("myorder");
            break;
        case kRowAccount:
            performTabSegue("myaccount");
            break;
        case kRowFavourites:
            performTabSegue("myfavourite");
            break;
        case kRowAddresses:
            performTabSegue("myaddress");
            break;
        case kRowService:
            // Dials the same def::kServicePhone that the row's text shows.
            callPhone(def::kServicePhone);
            break;
        default:  // the header, the buttons row, the spacer
            break;
    }
}

// The segue runs on the main tab controller with this page as sender; if that controller has been
// released, the tap does nothing.
void MeVC::performTabSegue(const std::string& identifier) {
    if (auto tab = getComObj()->mainTabVC.lock())
        tab->performSegueWithIdentifier(identifier, shared_from_this());
}
