/*
 * Runs the Find tab: it builds a coloured title bar with a FindTableView below it, starts the
 * feed's load, and routes the table's four row actions back to itself through weak handles.
 * Opening and commenting store the tapped record in the shared ComObj's curFind, then perform a
 * segue on the main tab controller. Likes and comments first go through checkLogin. When a like or
 * comment succeeds, rowOf finds the article's current row, its count is raised in place and the
 * table is reloaded without a new fetch. viewWillAppear refetches the articles only when a shared
 * update flag is set.
 */
#include "find/FindListVC.h"

#include <cstdint>

#include "account/ShareItVC.h"
#include "app/MainTabVC.h"
#include "common/ComLogin.h"
#include "common/ComObj.h"
#include "common/ComValue.h"
#include "find/FindCommentVC.h"
#include "platform/ui/Label.h"
#include "platform/ui/StoryboardSegue.h"
#include "request/ReqFind.h"

namespace {

constexpr const char* kFindTabTitle = "发现";
constexpr const char* kFindListLiked = "点赞成功";
constexpr double kFindListBarHeight = 64;

// Counts are read as amounts are: a whole number within this bound either way, the largest that
// every JSON reader holds exactly. Beyond it a count reads as missing.
constexpr std::int64_t kMaxFindCount = (std::int64_t{1} << 53) - 1;

// The count one higher, stored as a number; a missing or unreadable count counts 0, and a count
// at the bound stays there.
void raiseFindCount(nlohmann::json& record, const char* key) {
    // Reads the old count within the bound. For example, "like": 5 becomes 6, and a record with no
    // "like" gets 1.
    const std::int64_t old =
        record.is_object() && record.contains(key)
            ? intValueWithin(record[key], -kMaxFindCount, kMaxFindCount).value_or(0)
            : 0;
    // Holds a count that is already at the bound, so repeated raises never step outside the range
    // that intValueWithin accepts.
    record[key] = old < kMaxFindCount ? old + 1 : old;
}

// A row action of the feed, passed on to the screen while it lives.
FindTableView::ItemBlock toFindList(const std::shared_ptr<FindListVC>& screen,
                                    void (FindListVC::*action)(const FindListVC::Record&)) {
    // The closure is stored in the table. A strong capture would keep the screen alive for as long
    // as its own table lives.
    std::weak_ptr<FindListVC> weak = screen;
    return [weak, action](const FindListVC::Record& record) {
        // Once the screen is gone, the tap is dropped without any effect.
        if (auto shown = weak.lock())
            ((*shown).*action)(record);
    };
}

}  // namespace

std::shared_ptr<FindListVC> FindListVC::create() {
    // The constructor is protected, so the object is made here with new. The tab title is set now
    // so the tab bar can show it before the view loads.
    std::shared_ptr<FindListVC> vc(new FindListVC());
    vc->tabBarItem().title = kFindTabTitle;
    return vc;
}

// Needs the object to be owned by a shared_ptr, which create guarantees.
std::shared_ptr<FindListVC> FindListVC::self() {
    return std::static_pointer_cast<FindListVC>(shared_from_this());
}

void FindListVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    // The bounds are read once. The autoresizing masks below keep the bar, the title and the table
    // fitted when the root view later changes size.
    const gfx::Rect bounds = root->bounds();

    auto bar = ui::View::create({0, 0, bounds.width(), kFindListBarHeight});
    bar->setBackgroundColor(gfx::Color::rgb255(36, 188, 255));
    bar->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    root->addSubview(bar);
    // The 20 points above the 44-point title fill the 64-point bar exactly.
    auto title = ui::Label::create({0, 20, bounds.width(), 44});
    title->setText(kFindTabTitle);
    title->setTextColor(gfx::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    bar->addSubview(title);

    // The table takes all the height left under the bar.
    auto table = FindTableView::create(
        {0, kFindListBarHeight, bounds.width(), bounds.height() - kFindListBarHeight});
    table->setAutoresizingMask(ui::AutoresizingFlexibleSize);
    root->addSubview(table);
    // The reference is weak; the root view's subview list is what keeps the table alive.
    findTableView = table;
}

void FindListVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto table = findTableView.lock();
    if (!table)
        return;
    // A listType of 0 makes reqData fetch the banners as well as the first page of articles.
    table->listType = 0;
    table->reqData();

    // Every handler captures the screen only weakly, through toFindList.
    table->handleItemClick = toFindList(self(), &FindListVC::onItemClick);
    table->handleLikeClick = toFindList(self(), &FindListVC::onLikeClick);
    table->handleCommentClick = toFindList(self(), &FindListVC::onCommentClick);
    table->handleShareClick = toFindList(self(), &FindListVC::onShareClick);
}

void FindListVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    auto* com = getComObj();
    if (!com->updatedFindComment && !com->updatedFindFavourite)
        return;
    // The flags are cleared before the refetch, so a later appearance refetches only if something
    // sets them again.
    com->updatedFindComment = false;
    com->updatedFindFavourite = false;
    // Articles only: the banners stay.
    if (auto table = findTableView.lock())
        table->reqFind(true);
}

void FindListVC::didReceiveMemoryWarning() {
    ui::ViewController::didReceiveMemoryWarning();
}

void FindListVC::onItemClick(const Record& record) {
    // curFind is how the next screen learns which article was tapped.
    getComObj()->curFind = record;
    if (auto tabs = getComObj()->mainTabVC.lock())
        tabs->performSegueWithIdentifier("finddetail", shared_from_this());
}

void FindListVC::onLikeClick(const Record& record) {
    std::weak_ptr<FindListVC> weak = self();
    // The record is captured by value, which keeps the tapped record alive through the sign-in and
    // the request.
    checkLogin([weak, record](bool ok) {
        if (!ok || !record)
            return;
        auto req = ReqFindOk::create();
        // The id is sent as text when the record has one, and left unset otherwise.
        req->p->m_id =
            record->contains("id") ? std::optional(textValue((*record)["id"])) : std::nullopt;
        req->p->m_key = getComObj()->userKey();
        req->noSuccessMsg = false;
        req->successMsg = kFindListLiked;
        req->get(
            [weak, record](nlohmann::json&) {
                auto screen = weak.lock();
                // Looks the row up again instead of using the captured record, because a sign-in
                // may have replaced every record in the feed.
                auto row = screen ? screen->rowOf(*record) : nullptr;
                if (!row)
                    return;
                // A fresh row already marked liked was read after this like was counted.
                const bool counted = row != record && row->is_object() &&
                                     intValue(row->value("isLike", nlohmann::json())) != 0;
                // For example, if the like was tapped on the same record object, counted is false
                // and "like" goes from 5 to 6. If a reloaded row already has isLike 1, its count
                // is left alone.
                if (!counted) {
                    raiseFindCount(*row, "like");
                    (*row)["isLike"] = 1;
                }
                screen->reloadFeed();
            },
            nullptr);
    });
}

void FindListVC::onCommentClick(const Record& record) {
    std::weak_ptr<FindListVC> weak = self();
    checkLogin([weak, record](bool ok) {
        // The screen has to be alive here, since it is the source of the segue.
        auto screen = weak.lock();
        if (!ok || !screen)
            return;
        getComObj()->curFind = record;
        auto tabs = getComObj()->mainTabVC.lock();
        if (!tabs)
            return;
        // The closure configures the comment screen before the segue shows it.
        tabs->performSegueWithIdentifier("findcomment", screen, [weak](ui::StoryboardSegue& segue) {
            auto comment =
                std::dynamic_pointer_cast<FindCommentVC>(segue.destinationViewController());
            if (!comment)
                return;
            comment->commentType = 0;
            comment->successFn = [weak] {
                auto screen = weak.lock();
                // Reads curFind when the comment succeeds, rather than the record captured at the
                // tap, then raises that row's "msg" count by one.
                auto current = getComObj()->curFind;
                auto row = screen && current ? screen->rowOf(*current) : nullptr;
                if (!row)
                    return;
                raiseFindCount(*row, "msg");
                screen->reloadFeed();
            };
        });
    });
}

// The record is not used; the same share panel opens for every row.
void FindListVC::onShareClick(const Record& /*record*/) {
    // Over the tabs, so that the panel covers the tab bar too.
    if (auto tabs = getComObj()->mainTabVC.lock())
        ShareItVC::showShareItVC(tabs);
}

// Finds the row in two passes. The first matches the very object passed in, which is the case when
// the feed has not changed. The second matches the "id" compared as text, so a record with id 7
// finds a reloaded row whose id is "7". Each pass returns the first row it matches.
FindListVC::Record FindListVC::rowOf(const nlohmann::json& record) const {
    auto table = findTableView.lock();
    if (!table)
        return nullptr;
    for (const auto& row : table->dataAry) {
        if (row.get() == &record)
            return row;
    }
    // Without an object that has an "id", nothing but the identity match is possible.
    if (!record.is_object() || !record.contains("id"))
        return nullptr;
    const std::string id = textValue(record["id"]);
    for (const auto& row : table->dataAry) {
        if (row && row->is_object() && row->contains("id") && textValue((*row)["id"]) == id)
            return row;
    }
    return nullptr;
}

// Redraws the rows from the records as they stand, without sending a request.
void FindListVC::reloadFeed() {
    if (auto table = findTableView.lock())
        table->reloadData();
}
