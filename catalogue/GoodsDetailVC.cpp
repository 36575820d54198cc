/*
 * Runs the item detail screen. A photo-wall web page fills the view, and over it sit a table of
 * the item's information, description and comments, floating back, favourite and share buttons,
 * and a buy bar. viewDidLoad picks the item, loads the wall and starts the content and favourite
 * requests; the content answer fills contentInfo, reloads the table and then fetches the comments.
 * This controller is the table's data source and delegate, and it picks rows by section and item
 * type. Releasing a pull fades the table out to the wall, and a button fades it back.
 */
#include "catalogue/GoodsDetailVC.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "account/ShareItVC.h"
#include "catalogue/BaiduMapVC.h"
#include "catalogue/GoodsDetailCommentCell.h"
#include "catalogue/GoodsDetailCommentTitleCell.h"
#include "catalogue/GoodsDetailDescCell.h"
#include "catalogue/GoodsDetailHeadCell.h"
#include "catalogue/GoodsDetailText1Cell.h"
#include "catalogue/GoodsDetailText2Cell.h"
#include "catalogue/GoodsItem.h"
#include "common/ComActions.h"
#include "common/ComDefine.h"
#include "common/ComObj.h"
#include "common/ComValue.h"
#include "find/FindCommentVC.h"
#include "platform/foundation/Url.h"
#include "platform/graphics/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardSegue.h"
#include "request/ReqCatalogue.h"

namespace {

constexpr const char* kBuySeat = "选座购票";
constexpr const char* kBuyNow = "立即购买";
constexpr const char* kFavSuccess = "收藏成功";
constexpr const char* kFavImage = "五星收藏按钮.png";
constexpr const char* kFavDoneImage = "五星已收藏按钮.png";
// saleFlag must be exactly this string for buying to be allowed; a number 1 fails the is_string
// check.
constexpr const char* kSaleFlagOn = "1";
// A failed favourite answer whose numeric status equals this still shows the done star.
constexpr int kStatusAlreadyDone = -1;

// The same identifier registers the prototype and dequeues the placeholder row shown when there
// are no comments.
constexpr const char* kNoCommentCell = "NoCommentCell";

// Movies stop after kRowPrice because their info section has 3 rows; only plays, with 5 rows,
// reach kRowAddress and kRowTel.
enum Section { kSectionInfo = 0, kSectionDesc = 1, kSectionComments = 2 };
enum InfoRow { kRowHead = 0, kRowTime = 1, kRowPrice = 2, kRowAddress = 3, kRowTel = 4 };

const gfx::Color kBrand = gfx::Color::rgb255(36, 188, 255);

// Hands the answer's "data" to show while the screen lives, when it is of the kind the screen
// reads; a record of another shape changes nothing.
template <class Show>
ReqBase::SuccessBlock showData(const std::shared_ptr<GoodsDetailVC>& screen,
                               nlohmann::json::value_t kind, Show show) {
    // Only a weak reference is captured, so a screen closed before the answer arrives is not kept
    // alive and its answer is dropped.
    std::weak_ptr<GoodsDetailVC> weak = screen;
    return [weak, kind, show](nlohmann::json& answer) {
        auto shown = weak.lock();
        auto data = answer.find("data");
        // Example: reqComment asks for an array, so an answer whose "data" is an object or null
        // leaves commentAry as it was.
        if (shown && data != answer.end() && data->type() == kind)
            show(*shown, *data);
    };
}

template <class Action>
std::shared_ptr<ui::Button> makeButton(const std::shared_ptr<GoodsDetailVC>& target, Action action,
                                       const std::string& title, const gfx::Rect& frame) {
    auto button = ui::Button::create(frame);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::whiteColor());
    button->setBackgroundColor(gfx::Color::rgba(0, 0, 0, 0.35));
    // The radius is half the height, so the 32-high buttons get 16 and have pill-shaped ends.
    button->layer().cornerRadius = frame.height() / 2;
    button->addTarget(target, action, ui::ControlEvent::TouchUpInside);
    return button;
}

std::shared_ptr<ui::TableViewCell> makeNoCommentCell() {
    // This placeholder is 70 high, matching the 70 that heightForRowAtIndexPath returns when there
    // are no comments.
    auto cell = ui::TableViewCell::create(kNoCommentCell, {0, 0, 375, 70});
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    auto label = cell->textLabel();
    label->setText("暂无评论");
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::grayColor());
    return cell;
}

}  // namespace

std::shared_ptr<GoodsDetailVC> GoodsDetailVC::create() {
    // The screen must be owned by a shared_ptr, because self() and every weak capture in this file
    // rely on shared_from_this.
    return std::shared_ptr<GoodsDetailVC>(new GoodsDetailVC());
}

std::shared_ptr<GoodsDetailVC> GoodsDetailVC::self() {
    return std::static_pointer_cast<GoodsDetailVC>(shared_from_this());
}

// Nothing is inserted between the base address and photoWall.html, so the base address has to end
// with its own separator.
std::string GoodsDetailVC::photoWallUrl(const nlohmann::json& item) {
    // Item values go into the query encoded: an id is data, not part of the address.
    return fmt::format("{}photoWall.html?id={}&type={}", def::webBaseAddress(),
                       foundation::percentEncode(goodsId(item)),
                       foundation::percentEncode(goodsTypeText(item)));
}

// Later subviews are stacked above earlier ones, so the web view added first lies underneath the
// table, the buttons and the buy bar.
void GoodsDetailVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    auto me = self();
    const double width = root->bounds().width();
    const double height = root->bounds().height();
    constexpr double kBuyHeight = 50;

    auto web = ui::WebView::create({0, 0, width, height});
    root->addSubview(web);
    uiWebView = web;

    // The table ends 50 above the bottom so the buy bar does not cover its last rows.
    auto table = ui::TableView::create({0, 0, width, height - kBuyHeight});
    table->setBackgroundColor(gfx::Color::whiteColor());
    table->setSectionHeaderHeight(0);
    // Each prototype name must match an identifier that cellForRowAtIndexPath dequeues and casts.
    table->registerPrototype("GoodsDetailHeadCell", [] { return GoodsDetailHeadCell::create(); });
    table->registerPrototype("GoodsDetailText1Cell", [] { return GoodsDetailText1Cell::create(); });
    table->registerPrototype("GoodsDetailText2Cell", [] { return GoodsDetailText2Cell::create(); });
    table->registerPrototype("GoodsDetailDescCell", [] { return GoodsDetailDescCell::create(); });
    table->registerPrototype("GoodsDetailCommentTitleCell",
                             [] { return GoodsDetailCommentTitleCell::create(); });
    table->registerPrototype("GoodsDetailCommentCell",
                             [] { return GoodsDetailCommentCell::create(); });
    table->registerPrototype(kNoCommentCell, makeNoCommentCell);
    // The controller is cast to each interface so the table stores the matching base pointer.
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    root->addSubview(table);
    tView = table;

    auto back = makeButton(me, &GoodsDetailVC::onBack, "返回", {10, 26, 56, 32});
    root->addSubview(back);
    uiBackBtn = back;
    auto favourite = makeButton(me, &GoodsDetailVC::onFavourite, "", {247, 26, 56, 32});
    favourite->setImage(gfx::Image::named(kFavImage));
    root->addSubview(favourite);
    uiFavouriteBtn = favourite;
    auto share = makeButton(me, &GoodsDetailVC::onShare, "分享", {309, 26, 56, 32});
    root->addSubview(share);
    uiShareBtn = share;

    // The button is centred horizontally; with a width of 375, x is 127.5. It sits 90 above the
    // bottom, clear of the buy bar, and stays hidden until the table is faded away.
    auto showTable = makeButton(me, &GoodsDetailVC::onShowTView, "返回详情",
                                {(width - 120) / 2, height - 90, 120, 36});
    showTable->setHidden(true);
    root->addSubview(showTable);
    uiShowTViewBtn = showTable;

    auto buyBar = ui::View::create({0, height - kBuyHeight, width, kBuyHeight});
    buyBar->setBackgroundColor(gfx::Color::whiteColor());
    auto buy = ui::Button::create({20, 6, width - 40, kBuyHeight - 12});
    buy->setTitle(kBuyNow);
    buy->setTitleColor(gfx::Color::whiteColor());
    buy->setBackgroundColor(kBrand);
    buy->layer().cornerRadius = 4;
    buy->addTarget(me, &GoodsDetailVC::onBuyNow, ui::ControlEvent::TouchUpInside);
    buyBar->addSubview(buy);
    root->addSubview(buyBar);
    uiBuyView = buyBar;
    uiBuyBtn = buy;
}

void GoodsDetailVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // In movie mode baseInfo is kept as it is; otherwise the item is copied from the shared
    // current content.
    if (!isMovie)
        baseInfo = getComObj()->curContent;

    if (auto web = uiWebView.lock())
        web->loadRequest(ui::UrlRequest::requestWithUrl(photoWallUrl(baseInfo)));

    if (auto buy = uiBuyBtn.lock()) {
        // Other item types keep the title set in loadView.
        switch (goodsType(baseInfo)) {
            case GoodsType::Movie:
                buy->setTitle(kBuySeat);
                break;
            case GoodsType::Play:
                buy->setTitle(kBuyNow);
                break;
            case GoodsType::Other:
                break;
        }
    }
    // Movie mode hides the bar at once; otherwise it stays visible until the content answer
    // decides canBuy.
    if (auto bar = uiBuyView.lock())
        bar->setHidden(isMovie);

    // The favourite check runs independently, while the comments wait for the content answer.
    reqContent();
    reqIsFav();
}

void GoodsDetailVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The screen draws its own back button, so the navigation bar is hidden without animation each
    // time the screen appears.
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

// Requests.
void GoodsDetailVC::reqContent() {
    auto req = ReqContentInfo::create();
    req->p->m_id = goodsId(baseInfo);
    req->p->m_type = goodsTypeText(baseInfo);
    // Only an object "data" is accepted, and it is moved into contentInfo.
    req->get(showData(self(), nlohmann::json::value_t::object,
                      [](GoodsDetailVC& screen, nlohmann::json& data) {
                          screen.contentInfo = std::move(data);
                          auto flag = screen.contentInfo.find("saleFlag");
                          const bool onSale = flag != screen.contentInfo.end() &&
                                              flag->is_string() &&
                                              flag->get<std::string>() == kSaleFlagOn;
                          // Example: saleFlag "1" on a play makes canBuy true and shows the bar; a
                          // movie, a "0" or a missing flag hides it.
                          screen.canBuy = onSale && !screen.isMovie;
                          if (auto bar = screen.uiBuyView.lock())
                              bar->setHidden(!screen.canBuy);
                          if (auto table = screen.tView.lock())
                              table->reloadData();
                          // Comments are requested only after the content arrives, so the table
                          // reloads first with the information and again with the comments.
                          screen.reqComment();
                      }),
             nullptr);
}

void GoodsDetailVC::reqComment() {
    auto req = ReqContentComment::create();
    req->p->m_id = goodsId(baseInfo);
    req->noLoadingMsg = true;
    // An array replaces commentAry whole; an empty array makes the section show the placeholder
    // row.
    req->get(showData(self(), nlohmann::json::value_t::array,
                      [](GoodsDetailVC& screen, nlohmann::json& data) {
                          screen.commentAry = std::move(data);
                          if (auto table = screen.tView.lock())
                              table->reloadData();
                      }),
             nullptr);
}

void GoodsDetailVC::reqIsFav() {
    auto req = ReqIsFav::create();
    req->p->m_key = getComObj()->userKey();
    req->p->m_id = goodsId(baseInfo);
    req->noLoadingMsg = true;
    req->noSuccessMsg = true;
    req->noFailMsg = true;
    req->get(showData(self(), nlohmann::json::value_t::object,
                      [](GoodsDetailVC& screen, nlohmann::json& data) {
                          // Only an isLike read as 1 shows the done star; any other value sets the
                          // plain one.
                          screen.setFavouriteImage(
                              intValue(data.value("isLike", nlohmann::json())) == 1);
                      }),
             nullptr);
}

void GoodsDetailVC::setFavouriteImage(bool favourite) {
    if (auto button = uiFavouriteBtn.lock())
        button->setImage(gfx::Image::named(favourite ? kFavDoneImage : kFavImage));
}

// Actions.
void GoodsDetailVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void GoodsDetailVC::onFavourite(ui::Button& sender) {
    // The favourite action passes favourite to checkLoginFrom as the member to run; buying and
    // commenting use the same pattern.
    checkLoginFrom(sender, self(), &GoodsDetailVC::favourite);
}

void GoodsDetailVC::favourite() {
    auto req = ReqFavContent::create();
    req->p->m_id = goodsId(baseInfo);
    req->p->m_key = getComObj()->userKey();
    req->p->m_type = goodsTypeText(baseInfo);
    // This request shows its own success text, unlike the silent favourite check.
    req->noSuccessMsg = false;
    req->successMsg = kFavSuccess;
    std::weak_ptr<GoodsDetailVC> weak = self();
    req->get(
        [weak](nlohmann::json&) {
            if (auto screen = weak.lock())
                screen->setFavouriteImage(true);
        },
        [weak](nlohmann::json* answer) {
            // Both tests on status are needed: it must be a number and also read as
            // kStatusAlreadyDone. Any other failure leaves the star as it was.
            auto screen = weak.lock();
            // Already a favourite shows as one.
            if (screen && answer &&
                intValue(answer->value("status", nlohmann::json())) == kStatusAlreadyDone &&
                answer->value("status", nlohmann::json()).is_number())
                screen->setFavouriteImage(true);
        });
}

void GoodsDetailVC::onShare(ui::Button& /*sender*/) {
    ShareItVC::showShareItVC(shared_from_this());
}

void GoodsDetailVC::onBuyNow(ui::Button& sender) {
    checkLoginFrom(sender, self(), &GoodsDetailVC::buyNow);
}

void GoodsDetailVC::buyNow() {
    // A movie is stored as the shared current movie before its segue, a play segues without it,
    // and other types do nothing.
    switch (goodsType(baseInfo)) {
        case GoodsType::Movie:
            getComObj()->curMovie = baseInfo;
            performSegueWithIdentifier("movieplan", nullptr);
            break;
        case GoodsType::Play:
            performSegueWithIdentifier("playplan", nullptr);
            break;
        case GoodsType::Other:
            break;
    }
}

void GoodsDetailVC::onAddComment(ui::Button& sender) {
    checkLoginFrom(sender, self(), &GoodsDetailVC::addComment);
}

void GoodsDetailVC::addComment() {
    performSegueWithIdentifier("contentcomment", shared_from_this());
}

void GoodsDetailVC::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& /*sender*/) {
    const auto& destination = segue.destinationViewController();
    if (segue.identifier() == "contentcomment") {
        auto comment = std::dynamic_pointer_cast<FindCommentVC>(destination);
        if (!comment)
            return;
        comment->commentType = 1;
        // The comment screen posts on the current item, which must be the one shown here: in
        // movie mode it was never set, and a movie-mode detail opened above this one since may
        // have left its own movie current.
        getComObj()->curContent = baseInfo;
        std::weak_ptr<GoodsDetailVC> weak = self();
        // A posted comment refetches the list through the weak screen, so the new comment appears
        // once that request answers.
        comment->successFn = [weak] {
            if (auto screen = weak.lock())
                screen->reqComment();
        };
    } else if (segue.identifier() == "map") {
        // The map receives "addr" from contentInfo, not from baseInfo.
        if (auto map = std::dynamic_pointer_cast<BaiduMapVC>(destination))
            map->addrStr = recordText(contentInfo, "addr");
    }
}

void GoodsDetailVC::onShowTView(ui::Button& /*sender*/) {
    auto web = uiWebView.lock();
    // The table comes back only when handleBackKey() on the page evaluates to the string "0".
    if (web && web->stringByEvaluatingJavaScriptFromString("handleBackKey()") == "0")
        showDetailInfo(true);
}

void GoodsDetailVC::showDetailInfo(bool show) {
    // These views fade together. The buy bar joins only when canBuy is true, so a bar hidden for a
    // movie or an item not on sale is never revealed.
    std::vector<std::shared_ptr<ui::View>> group;
    for (const auto& weak : {uiBackBtn, uiFavouriteBtn, uiShareBtn}) {
        if (auto v = weak.lock())
            group.push_back(v);
    }
    if (canBuy) {
        if (auto bar = uiBuyView.lock())
            group.push_back(bar);
    }
    if (auto table = tView.lock())
        group.push_back(table);
    auto showTable = uiShowTViewBtn.lock();

    // Unhiding the views and setting their starting alpha first makes the fade run from the
    // opposite state: showing starts the group at 0 and the wall button at 1.
    for (auto& v : group) {
        v->setHidden(false);
        v->setAlpha(show ? 0 : 1);
    }
    if (showTable) {
        showTable->setHidden(false);
        showTable->setAlpha(show ? 1 : 0);
    }
    // The animation block may capture by reference because it runs during this call, while the
    // completion copies group and showTable because it runs later.
    ui::View::animateWithDuration(
        kSwitchDuration,
        [&] {
            for (auto& v : group)
                v->setAlpha(show ? 1 : 0);
            if (showTable)
                showTable->setAlpha(show ? 0 : 1);
        },
        [group, showTable, show](bool) {
            // After the fade, the hidden flags match the end state: showing hides the wall button,
            // and hiding hides the whole group.
            for (auto& v : group)
                v->setHidden(!show);
            if (showTable)
                showTable->setHidden(show);
        });
}

// Table.
bool GoodsDetailVC::hasComments() const {
    // A non-array or empty commentAry counts as no comments, which covers the time before the
    // comment request answers.
    return commentAry.is_array() && !commentAry.empty();
}

int GoodsDetailVC::numberOfSectionsInTableView(ui::TableView& /*tableView*/) {
    return 3;
}

int GoodsDetailVC::numberOfRowsInSection(ui::TableView& /*tableView*/, int section) {
    switch (section) {
        case kSectionInfo:
            switch (goodsType(baseInfo)) {
                case GoodsType::Movie:
                    return 3;
                case GoodsType::Play:
                    return 5;
                case GoodsType::Other:
                    return 0;
            }
            return 0;
        case kSectionDesc:
            return 1;
        case kSectionComments:
            // The section has a title row plus one row per comment, or a title plus the
            // placeholder when there are none; 3 comments give 4 rows.
            return hasComments() ? static_cast<int>(commentAry.size()) + 1 : 2;
        default:
            return 0;
    }
}

double GoodsDetailVC::heightForHeaderInSection(ui::TableView& /*tableView*/, int /*section*/) {
    return 0;
}

double GoodsDetailVC::heightForRowAtIndexPath(ui::TableView& tableView,
                                              const ui::IndexPath& indexPath) {
    switch (indexPath.section) {
        case kSectionInfo:
            // The head row is 300 high and the other info rows are 44.
            return indexPath.row == kRowHead
                       ? GoodsDetailHeadCell::calcHeight(tableView, contentInfo)
                       : GoodsDetailText1Cell::calcHeight(tableView, contentInfo);
        case kSectionDesc:
            return GoodsDetailDescCell::calcHeight(tableView, contentInfo);
        default:
            if (indexPath.row == 0)
                return GoodsDetailCommentTitleCell::calcHeight();
            // Every comment row is 48 high, so no record is passed; the placeholder row is 70.
            return hasComments() ? GoodsDetailCommentCell::calcHeight(tableView, nullptr) : 70;
    }
}

std::shared_ptr<ui::TableViewCell> GoodsDetailVC::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto dequeue = [&](const char* identifier) {
        return tableView.dequeueReusableCellWithIdentifier(identifier, indexPath);
    };
    const bool hasInfo = !contentInfo.is_null();

    if (indexPath.section == kSectionInfo) {
        if (indexPath.row == kRowHead) {
            auto cell =
                std::dynamic_pointer_cast<GoodsDetailHeadCell>(dequeue("GoodsDetailHeadCell"));
            cell->assignData(tableView, contentInfo);
            return cell;
        }
        if (indexPath.row == kRowAddress) {
            auto cell =
                std::dynamic_pointer_cast<GoodsDetailText2Cell>(dequeue("GoodsDetailText2Cell"));
            cell->assignData(tableView, contentInfo);
            // The address row is filled entirely here, and the action label is cleared so a reused
            // cell shows no old text.
            cell->uiIcon.lock()->setImageNamed("红_地址");
            cell->uiTitle.lock()->setText(recordText(contentInfo, "addressName"));
            cell->uiDetail.lock()->setText(recordText(contentInfo, "addr"));
            cell->uiActLabel.lock()->setText("");
            return cell;
        }
        auto cell =
            std::dynamic_pointer_cast<GoodsDetailText1Cell>(dequeue("GoodsDetailText1Cell"));
        cell->assignData(tableView, contentInfo);
        // The accessory is reset every time because a reused cell may come from the phone row,
        // which is the only row that gets a disclosure indicator.
        cell->setAccessoryType(ui::TableViewCell::AccessoryType::None);
        auto icon = cell->uiIcon.lock();
        auto title = cell->uiTitle.lock();
        switch (indexPath.row) {
            case kRowTime:
                icon->setImageNamed("红_时间");
                title->setText(recordText(contentInfo, "time"));
                break;
            case kRowPrice:
                icon->setImageNamed("红_价格");
                // Before the content arrives contentInfo is null, and the price row then shows
                // nothing rather than a lone currency sign.
                title->setText(hasInfo ? "￥" + recordText(contentInfo, "price") : std::string());
                break;
            // Row 4, the phone row, lands here; only plays have it.
            default:
                icon->setImageNamed("红_电话");
                title->setText(recordText(contentInfo, "tel"));
                cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
                break;
        }
        return cell;
    }

    if (indexPath.section == kSectionDesc) {
        auto cell = std::dynamic_pointer_cast<GoodsDetailDescCell>(dequeue("GoodsDetailDescCell"));
        cell->assignData(tableView, contentInfo);
        return cell;
    }

    if (indexPath.row == 0) {
        auto cell = std::dynamic_pointer_cast<GoodsDetailCommentTitleCell>(
            dequeue("GoodsDetailCommentTitleCell"));
        cell->assignData();
        if (auto add = cell->uiAdd.lock())
            add->addTarget(self(), &GoodsDetailVC::onAddComment, ui::ControlEvent::TouchUpInside);
        return cell;
    }
    if (!hasComments())
        return dequeue(kNoCommentCell);
    auto cell =
        std::dynamic_pointer_cast<GoodsDetailCommentCell>(dequeue("GoodsDetailCommentCell"));
    // The title takes row 0, so row 1 shows comment 0.
    cell->assignData(tableView, commentAry[static_cast<std::size_t>(indexPath.row - 1)]);
    return cell;
}

void GoodsDetailVC::didSelectRowAtIndexPath(ui::TableView& tableView,
                                            const ui::IndexPath& indexPath) {
    // Rows are deselected at once. Only the address row opens the map and only the phone row dials
    // the record's "tel".
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != kSectionInfo)
        return;
    if (indexPath.row == kRowAddress)
        performSegueWithIdentifier("map", shared_from_this());
    else if (indexPath.row == kRowTel)
        callPhone(recordText(contentInfo, "tel"));
}

void GoodsDetailVC::didScroll(ui::ScrollView& scrollView) {
    const double frameHeight = scrollView.frame().height();
    const double contentHeight = scrollView.contentSize().height;
    // Never past the bottom; a table shorter than its frame rests at the top.
    if (scrollView.contentOffset().y + frameHeight > contentHeight) {
        // Example: content 500 high in a 600 frame gives a bottom of 0, so any positive offset is
        // pulled back to the top.
        const double bottom = std::max(0.0, contentHeight - frameHeight);
        if (scrollView.contentOffset().y > bottom)
            scrollView.setContentOffset({0, bottom});
    }
}

void GoodsDetailVC::didEndDragging(ui::ScrollView& scrollView, bool /*willDecelerate*/) {
    // Ending a drag with the offset below kPhotoWallPull fades the table and its controls away,
    // leaving the photo wall and its return button.
    if (scrollView.contentOffset().y < kPhotoWallPull)
        showDetailInfo(false);
}
