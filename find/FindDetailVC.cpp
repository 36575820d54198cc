/*
 * Shows one Find article as a table of three sections (head, body and comments) above a bar of
 * back, like, share and comment buttons. Loading runs as a chain that viewDidLoad starts: the
 * article record, then the body as XML, then the comments. This screen's own parser callbacks turn
 * the XML into blocks of title, text or img. Of the chain, only the comments step reloads the
 * table. Each answer reaches the screen through a weak reference, so a closed screen ends the
 * chain. Every request takes its id from the current Find record in the common object.
 */
#include "find/FindDetailVC.h"

#include "account/ShareItVC.h"
#include "common/ComCheck.h"
#include "common/ComDefine.h"
#include "common/ComLogin.h"
#include "common/ComObj.h"
#include "common/ComValue.h"
#include "find/FindCommentVC.h"
#include "find/FindDetailCommentCell.h"
#include "find/FindDetailHeadCell.h"
#include "find/FindDetailImgCell.h"
#include "find/FindDetailText.h"
#include "find/FindDetailTextCell.h"
#include "find/FindDetailTitleCell.h"
#include "platform/foundation/Url.h"
#include "platform/net/XmlParser.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/StoryboardSegue.h"
#include "request/ReqFind.h"

namespace {

constexpr const char* kDetailLikedImage = "发现已收藏图标.png";
constexpr const char* kDetailLikeImage = "发现收藏图标.png";
constexpr const char* kDetailLiked = "点赞成功";
constexpr const char* kDetailBodyFailed = "请求列表信息错误";
constexpr const char* kDetailCommentsTitle = "评论";
constexpr const char* kDetailNoComment = "暂无评论";

// Section indices as the table numbers them; the comments section is also reached through the
// default case.
enum FindDetailSection { kDetailHead = 0, kDetailBody = 1, kDetailComments = 2 };
// Height of the placeholder row, used both by its cell and by heightForRowAtIndexPath.
constexpr double kDetailNoCommentHeight = 70;
// Subtracted from the table's height so the bar sits below the table.
constexpr double kDetailBarHeight = 50;

// Absent when there is no current record or it has no id; otherwise textValue turns the id into
// text.
std::optional<std::string> detailFindId() {
    auto record = getComObj()->curFind;
    if (!record || !record->contains("id"))
        return std::nullopt;
    return textValue((*record)["id"]);
}

std::shared_ptr<ui::TableViewCell> makeDetailNoCommentCell() {
    // Called as the prototype factory for NoCommentCell; its label fills the cell and resizes with
    // it.
    auto cell = ui::TableViewCell::create("NoCommentCell", {0, 0, 320, kDetailNoCommentHeight});
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    auto label = ui::Label::create({0, 0, 320, kDetailNoCommentHeight});
    label->setText(kDetailNoComment);
    label->setTextColor(gfx::Color::grayColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setAutoresizingMask(ui::AutoresizingFlexibleSize);
    cell->contentView()->addSubview(label);
    return cell;
}

// While the screen lives, hands it the answer's "data" (null when missing).
template <class Take>
ReqBase::SuccessBlock takeDetailData(const std::shared_ptr<FindDetailVC>& screen, Take take) {
    std::weak_ptr<FindDetailVC> weak = screen;
    // Hands over a copy of the answer's data. A missing data field arrives as null.
    return [weak, take](nlohmann::json& answer) {
        if (auto shown = weak.lock())
            take(*shown, answer.value("data", nlohmann::json()));
    };
}

template <class Cell>
std::shared_ptr<Cell> dequeueDetailCell(ui::TableView& table, const char* identifier,
                                        const ui::IndexPath& indexPath) {
    // Null when the dequeued cell is not a Cell; callers then skip the fill and return that null.
    return std::dynamic_pointer_cast<Cell>(
        table.dequeueReusableCellWithIdentifier(identifier, indexPath));
}

}  // namespace

std::shared_ptr<FindDetailVC> FindDetailVC::create() {
    // Protected constructor, and self() needs shared ownership, so the screen is always created
    // here.
    return std::shared_ptr<FindDetailVC>(new FindDetailVC());
}

std::shared_ptr<FindDetailVC> FindDetailVC::self() {
    // Valid only once the screen is held by a shared_ptr, which create ensures.
    return std::static_pointer_cast<FindDetailVC>(shared_from_this());
}

std::string FindDetailVC::bodyAddress(const std::string& id) {
    // The id is outside input: encoded, so it cannot change the address.
    return def::serverBaseAddress() + "find_info_list?id=" + foundation::percentEncode(id);
}

void FindDetailVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    auto me = self();
    const gfx::Rect bounds = root->bounds();

    // The table fills the view above the bar and resizes with it.
    auto table = ui::TableView::create({0, 0, bounds.width(), bounds.height() - kDetailBarHeight});
    table->setAutoresizingMask(ui::AutoresizingFlexibleSize);
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setAllowsSelection(false);
    // The screen is both data source and delegate for its own table.
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    // Each identifier gets a factory, which the dequeue calls in cellForRowAtIndexPath draw on.
    table->registerPrototype("FindDetailHeadCell", [] { return FindDetailHeadCell::create(); });
    table->registerPrototype("FindDetailTitleCell", [] { return FindDetailTitleCell::create(); });
    table->registerPrototype("FindDetailTextCell", [] { return FindDetailTextCell::create(); });
    table->registerPrototype("FindDetailImgCell", [] { return FindDetailImgCell::create(); });
    table->registerPrototype("FindDetailCommentCell",
                             [] { return FindDetailCommentCell::create(); });
    table->registerPrototype("NoCommentCell", makeDetailNoCommentCell);
    root->addSubview(table);
    tView = table;

    auto bar =
        ui::View::create({0, bounds.height() - kDetailBarHeight, bounds.width(), kDetailBarHeight});
    bar->setBackgroundColor(gfx::Color::white(0.97));
    bar->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    root->addSubview(bar);
    // Each button is 36 high at y 7, centred in the 50-high bar (7 + 36 + 7).
    auto button = [&](const char* title, double x, double width,
                      void (FindDetailVC::*action)(ui::Button&)) {
        auto b = ui::Button::create({x, 7, width, 36});
        b->setTitle(title);
        b->setTitleColor(gfx::Color::darkGrayColor());
        b->addTarget(me, action, ui::ControlEvent::TouchUpInside);
        bar->addSubview(b);
        return b;
    };
    button("返回", 8, 60, &FindDetailVC::onBack);
    auto like = button("赞", 120, 60, &FindDetailVC::onFavourite);
    like->setImage(gfx::Image::named(kDetailLikeImage));
    // Kept weakly because the bar owns the button; showLiked changes its image.
    uiFavouriteBtn = like;
    button("分享", 190, 60, &FindDetailVC::onShare);
    auto comment = button("写评论", 267, 100, &FindDetailVC::onComment);
    comment->setTitleColor(gfx::Color::whiteColor());
    comment->setBackgroundColor(gfx::Color::rgb255(36, 188, 255));
    uiCommentBtn = comment;
}

void FindDetailVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto comment = uiCommentBtn.lock()) {
        comment->setClipsToBounds(true);
        // Half of the 36 height gives round ends.
        comment->layer().cornerRadius = comment->frame().height() / 2;
    }
    // Starts the load chain. The table shows nothing from the server until the comments step
    // reloads it.
    reqFindInfo();
}

void FindDetailVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The screen brings its own back button in the bar; FindCommentVC shows the navigation bar
    // again.
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // Keeps the table's insets unadjusted, so it starts at y 0 as laid out.
    setAutomaticallyAdjustsScrollViewInsets(false);
}

void FindDetailVC::showLiked(bool liked) {
    if (auto like = uiFavouriteBtn.lock())
        like->setImage(gfx::Image::named(liked ? kDetailLikedImage : kDetailLikeImage));
}

// Load chain

void FindDetailVC::reqFindInfo() {
    auto req = ReqFindInfo::create();
    req->p->m_id = detailFindId();
    req->p->m_key = getComObj()->userKey();
    req->get(takeDetailData(self(),
                            [](FindDetailVC& screen, nlohmann::json data) {
                                // The record fills the head row, but only at the reload that ends
                                // the chain.
                                screen.findInfo = std::move(data);
                                // Exactly 1 is liked here.
                                const auto& info = screen.findInfo;
                                screen.showLiked(info.is_object() && info.contains("isLike") &&
                                                 intValue(info["isLike"]) == 1);
                                // The body is requested only after the record arrives. With no
                                // failure block, a failed record request ends the chain here.
                                screen.reqFindInfoList();
                            }),
             nullptr);
}

void FindDetailVC::reqFindInfoList() {
    // A fresh client for each call, kept in xmlClient_; each call replaces the one before it.
    xmlClient_ = net::XmlClient::create();
    auto types = xmlClient_->responseParser().acceptableContentTypes();
    // Adds application/xml to the parser's accepted content types, so answers of that type are
    // accepted.
    types.insert("application/xml");
    xmlClient_->responseParser().setAcceptableContentTypes(types);

    std::weak_ptr<FindDetailVC> weak = self();
    xmlClient_->GET(
        bodyAddress(detailFindId().value_or("")), {},
        [weak](const net::XmlAnswer& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            // Reset before parsing, so each answer rebuilds the body from nothing and drops every
            // cached text height.
            screen->findListInfo = nlohmann::json::array();
            screen->curItem = nullptr;
            screen->textHeights_.clear();
            if (answer.parser) {
                // Makes this screen the parser's delegate, so the element callbacks below fill
                // findListInfo.
                answer.parser->setDelegate(
                    std::static_pointer_cast<net::XmlParserDelegate>(screen));
                // A malformed document keeps the blocks read before the error.
                answer.parser->parse();
            }
            // Comments are requested whether or not a parser came with the answer.
            screen->reqFindInfoComment();
        },
        [](const net::HttpError&) {
            // A failed body request ends the chain: no comments are asked for and the table is not
            // reloaded.
            ui::ProgressOverlay::shared().showInfoWithStatus(kDetailBodyFailed);
        });
}

void FindDetailVC::reqFindInfoComment() {
    auto req = ReqFindInfoComment::create();
    req->p->m_id = detailFindId();
    req->get(takeDetailData(self(),
                            [](FindDetailVC& screen, nlohmann::json data) {
                                screen.findCommentInfo = std::move(data);
                                // This reload is the first time the table reads all three
                                // sections.
                                if (auto table = screen.tView.lock())
                                    table->reloadData();
                            }),
             nullptr);
}

// Article XML

void FindDetailVC::startBlock(const char* type) {
    // A block still open is replaced, and lost.
    curItem = {{"type", type}, {"content", ""}};
}

// Opens a block for an item of type text or img, or for a title. An item with no type or another
// type opens nothing and leaves any open block as it is.
void FindDetailVC::didStartElement(net::XmlParser& /*parser*/, const std::string& elementName,
                                   const std::string& /*namespaceURI*/,
                                   const std::string& /*qualifiedName*/,
                                   const Attributes& attributes) {
    if (elementName == "item") {
        auto type = attributes.find("type");
        if (type == attributes.end())
            return;
        if (type->second == "text")
            startBlock("text");
        else if (type->second == "img")
            startBlock("img");
    } else if (elementName == "title") {
        startBlock("title");
    }
}

// Text outside an open block is dropped. startBlock always makes content a string, which get_ref
// requires.
void FindDetailVC::foundCharacters(net::XmlParser& /*parser*/, const std::string& text) {
    // Appended in place: a body arrives in many pieces (each line break is one), and copying
    // the text for each piece grows with the square of its length.
    if (curItem.is_object())
        curItem["content"].get_ref<std::string&>() += text;
}

void FindDetailVC::didEndElement(net::XmlParser& /*parser*/, const std::string& /*elementName*/,
                                 const std::string& /*namespaceURI*/,
                                 const std::string& /*qualifiedName*/) {
    // Any end closes the open block, inline markup included.
    if (!curItem.is_object())
        return;
    // Blocks are appended in document order, so the body row number equals the block's position.
    findListInfo.push_back(std::move(curItem));
    curItem = nullptr;
}

// Actions

void FindDetailVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void FindDetailVC::onFavourite(ui::Button& sender) {
    // The block runs only by way of checkLoginFrom, which gets this screen and the sender.
    checkLoginFrom(sender, self(), [](FindDetailVC& detail) {
        auto req = ReqFindOk::create();
        req->p->m_id = detailFindId();
        req->p->m_key = getComObj()->userKey();
        req->noSuccessMsg = false;
        req->successMsg = kDetailLiked;
        std::weak_ptr<FindDetailVC> weak = detail.self();
        req->get(
            [weak](nlohmann::json&) {
                if (auto screen = weak.lock())
                    screen->showLiked(true);
                // Set whether or not the screen is still open.
                getComObj()->updatedFindFavourite = true;
            },
            [weak](nlohmann::json* answer) {
                // On failure, only an object answer whose status reads -1 shows the liked image;
                // other failures leave the button as it was.
                auto screen = weak.lock();
                if (screen && answer && answer->is_object() &&
                    intValue(answer->value("status", nlohmann::json())) == -1)
                    screen->showLiked(true);
            });
    });
}

void FindDetailVC::onComment(ui::Button& sender) {
    checkLoginFrom(sender, self(), [](FindDetailVC& detail) {
        // The comment screen is configured in prepareForSegue before it appears.
        detail.performSegueWithIdentifier("findcomment", detail.self());
    });
}

void FindDetailVC::onShare(ui::Button& /*sender*/) {
    ShareItVC::showShareItVC(shared_from_this());
}

void FindDetailVC::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& /*sender*/) {
    // Only the findcomment segue is configured; any other is left alone.
    if (segue.identifier() != "findcomment")
        return;
    auto comment = std::dynamic_pointer_cast<FindCommentVC>(segue.destinationViewController());
    if (!comment)
        return;
    // 0 makes FindCommentVC comment on the current Find article.
    comment->commentType = 0;
    std::weak_ptr<FindDetailVC> weak = self();
    // After a posted comment only the comments are fetched again and reloaded; the record and the
    // body are not.
    comment->successFn = [weak] {
        if (auto screen = weak.lock())
            screen->reqFindInfoComment();
    };
}

// Table

// The table may ask before its next reload: nothing is read past the end.
const nlohmann::json& FindDetailVC::blockAt(std::size_t row) const {
    // A static empty object, so the returned reference stays valid after the call.
    static const nlohmann::json none = nlohmann::json::object();
    return row < findListInfo.size() ? findListInfo[row] : none;
}

// A body can hold megabytes of text, and the table asks for every row at each reload.
double FindDetailVC::textRowHeight(ui::TableView& table, std::size_t row,
                                   const nlohmann::json& block) {
    const double width = table.frame().width();
    // A change of width or of block count drops every cached height. Rotating from 320 to 568
    // wide, for example, remeasures each paragraph on its next request.
    if (width != textWidth_ || textHeights_.size() != findListInfo.size()) {
        textHeights_.assign(findListInfo.size(), -1);
        textWidth_ = width;
    }
    // A row past the cache is measured each time and not stored.
    if (row >= textHeights_.size())
        return FindDetailTextCell::calcHeight(table, block);
    double& height = textHeights_[row];
    // -1 marks a row not yet measured; real heights are at least 16.5, so they never collide with
    // it.
    if (height < 0)
        height = FindDetailTextCell::calcHeight(table, block);
    return height;
}

nlohmann::json FindDetailVC::commentAt(std::size_t index) const {
    // Returns a copy. An empty object stands in when there are no comments or the index is past
    // the end.
    return hasComments() && index < findCommentInfo.size() ? findCommentInfo[index]
                                                           : nlohmann::json::object();
}

bool FindDetailVC::hasComments() const {
    return isValidAry(findCommentInfo);
}

int FindDetailVC::numberOfSectionsInTableView(ui::TableView& /*table*/) {
    return 3;
}

int FindDetailVC::numberOfRowsInSection(ui::TableView& /*table*/, int section) {
    switch (section) {
        case kDetailHead:
            return 1;
        case kDetailBody:
            return static_cast<int>(findListInfo.size());
        case kDetailComments:
            // The heading row plus either one row per comment or the single no-comment row: 3
            // comments give 4 rows, none gives 2.
            return 1 + (hasComments() ? static_cast<int>(findCommentInfo.size()) : 1);
        default:
            return 0;
    }
}

double FindDetailVC::heightForHeaderInSection(ui::TableView& /*table*/, int /*section*/) {
    // No section headers are drawn.
    return 0;
}

double FindDetailVC::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (indexPath.section) {
        case kDetailHead:
            return FindDetailHeadCell::calcHeight(table, findInfo);
        case kDetailBody: {
            const auto& block = blockAt(row);
            const std::string type = recordText(block, "type");
            // Body blocks are measured by their type field.
            if (type == "title")
                return FindDetailTitleCell::calcHeight(table, block);
            if (type == "text")
                return textRowHeight(table, row, block);
            // Any type other than title or text is measured as a picture: 160 until its size is
            // cached.
            return FindDetailImgCell::calcHeight(table, block);
        }
        default:
            // Row 0 of the comments section is its heading.
            if (row == 0)
                return FindDetailTitleCell::calcHeight(table, nullptr);
            // Rows after the heading map to comments at row - 1.
            return hasComments() ? FindDetailCommentCell::calcHeight(table, commentAt(row - 1))
                                 : kDetailNoCommentHeight;
    }
}

std::shared_ptr<ui::TableViewCell> FindDetailVC::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (indexPath.section) {
        case kDetailHead: {
            auto cell =
                dequeueDetailCell<FindDetailHeadCell>(table, "FindDetailHeadCell", indexPath);
            // The head is filled from findInfo, the record the first request stored.
            if (cell)
                cell->assignData(findInfo);
            return cell;
        }
        case kDetailBody: {
            const auto& block = blockAt(row);
            const std::string type = recordText(block, "type");
            if (type == "img") {
                auto cell =
                    dequeueDetailCell<FindDetailImgCell>(table, "FindDetailImgCell", indexPath);
                if (cell)
                    cell->assignData(
                        std::static_pointer_cast<ui::TableView>(table.shared_from_this()), block);
                return cell;
            }
            if (type == "text") {
                auto cell =
                    dequeueDetailCell<FindDetailTextCell>(table, "FindDetailTextCell", indexPath);
                if (cell)
                    cell->assignData(block);
                return cell;
            }
            // Every other type, title included, gets the heading cell.
            auto cell =
                dequeueDetailCell<FindDetailTitleCell>(table, "FindDetailTitleCell", indexPath);
            if (cell)
                cell->assignData(block);
            return cell;
        }
        default: {
            if (row == 0) {
                auto cell =
                    dequeueDetailCell<FindDetailTitleCell>(table, "FindDetailTitleCell", indexPath);
                // The heading record is built in place, in the same shape as a body title block.
                if (cell)
                    cell->assignData({{"content", kDetailCommentsTitle}});
                return cell;
            }
            if (!hasComments())
                return table.dequeueReusableCellWithIdentifier("NoCommentCell", indexPath);
            auto cell =
                dequeueDetailCell<FindDetailCommentCell>(table, "FindDetailCommentCell", indexPath);
            if (cell)
                cell->assignData(commentAt(row - 1));
            return cell;
        }
    }
}
