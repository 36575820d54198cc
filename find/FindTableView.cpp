/*
 * Runs the Find feed table, which is its own delegate and data source, with three sections: one
 * banner row when banners are present, one row per article record, and a loading row while more
 * pages remain. reqFind adds pages to dataAry, and producing the loading row asks for the next
 * page. A generation counter drops answers to a list that has since been reset, and an in-flight
 * flag keeps at most one next-page request running. Banners come from two chained requests: a code
 * list, then the banners for its first code. Taps carry the row as the view's tag and go to the
 * handler blocks the screen sets.
 */
#include "find/FindTableView.h"

#include <string>

#include "common/ComCheck.h"
#include "common/ComObj.h"
#include "common/ComValue.h"
#include "find/FindBannerCell.h"
#include "find/FindMainCell.h"
#include "find/FindMainLoadingCell.h"
#include "request/ReqFind.h"

namespace {

// These values are the section indices, in the order the table shows them.
enum FindFeedSection { kFeedBanners = 0, kFeedArticles = 1, kFeedLoading = 2 };
constexpr double kFeedLoadingHeight = 44;

template <class Cell>
std::shared_ptr<ui::TableViewCell> dequeueFindCell(ui::TableView& table, const char* identifier) {
    // Tries a reused cell first, then the nib, then a plain cell.
    if (auto cell = table.dequeueReusableCellWithIdentifier(identifier))
        return cell;
    if (auto cell = Cell::cellFromXib())
        return cell;
    // No nib: an empty row rather than none.
    return ui::TableViewCell::create(identifier);
}

}  // namespace

FindTableView::FindTableView(const gfx::Rect& frame) : DragRefreshTableView(frame) {}

std::shared_ptr<FindTableView> FindTableView::create(const gfx::Rect& frame) {
    std::shared_ptr<FindTableView> table(new FindTableView(frame));
    // Runs after construction because self() relies on shared_from_this, which only works once a
    // shared_ptr owns the table.
    table->didInit();
    return table;
}

std::shared_ptr<FindTableView> FindTableView::self() {
    return std::static_pointer_cast<FindTableView>(shared_from_this());
}

void FindTableView::didInit() {
    auto me = self();
    setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    setSeparatorStyle(SeparatorStyle::None);
    setAllowsSelection(false);
    setShowsVerticalScrollIndicator(false);

    dataAry.clear();
    thisPage = 1;
    // isEnd starts true, so no loading row appears until a page answer says more pages remain.
    isEnd = true;

    std::weak_ptr<FindTableView> weak = me;
    // The inherited reload hook empties the feed, redraws it and fetches again from page 1. It
    // captures the table weakly, since the table stores this closure itself.
    handleDataLoad = [weak] {
        auto table = weak.lock();
        if (!table)
            return;
        table->dataAry.clear();
        table->thisPage = 1;
        table->isEnd = true;
        table->reloadData();
        table->reqData();
    };
}

void FindTableView::reqData() {
    reqFind(true);
    // Only a listType of 0 shows banners.
    if (listType == 0)
        reqBannerCodeList();
}

// A reset starts page 1 again and always sends a request. A next-page call returns early while a
// page is in flight, so a loading row produced several times still asks only once.
void FindTableView::reqFind(bool reset) {
    if (reset) {
        thisPage = 1;
        isEnd = true;
        dataAry.clear();
        // A fresh list: whatever an older request brings is not for it.
        ++generation_;
        // The old request's flag is dropped. For example, if the generation goes from 4 to 5, the
        // page answer tagged 4 is ignored and cannot clear the flag of the new request.
        pageInFlight_ = false;
        reloadData();
    } else if (pageInFlight_) {
        return;
    }
    pageInFlight_ = true;
    const std::uint64_t generation = generation_;

    auto req = ReqFind::create();
    req->p->m_key = getComObj()->userKey();
    req->p->m_tag = "1";
    req->p->m_page = std::to_string(thisPage);
    std::weak_ptr<FindTableView> weak = self();
    req->get(
        [weak, generation](nlohmann::json& answer) {
            auto table = weak.lock();
            // An answer from an older generation is dropped entirely and touches no state.
            if (!table || generation != table->generation_)
                return;
            table->pageInFlight_ = false;
            table->onPage(answer);
        },
        [weak, generation](nlohmann::json*) {
            auto table = weak.lock();
            // A failure clears the flag but leaves isEnd as it was. The loading row stays, and the
            // next time it is produced it asks again.
            if (table && generation == table->generation_)
                table->pageInFlight_ = false;
        });
}

// Moves each record into its own shared_ptr, so the row actions and rowOf can hold records across
// reloads.
void FindTableView::onPage(nlohmann::json& answer) {
    auto data = answer.find("data");
    if (data != answer.end() && isValidAry(*data)) {
        for (auto& record : *data)
            dataAry.push_back(std::make_shared<nlohmann::json>(std::move(record)));
        // A status of at least 2 means another page follows. For example, status 2 moves thisPage
        // from 1 to 2 and shows the loading row, while any lower status ends the feed.
        if (intValue(answer.value("status", nlohmann::json())) >= 2) {
            ++thisPage;
            isEnd = false;
        } else {
            isEnd = true;
        }
    } else {
        isEnd = true;
    }
    reloadData();
}

void FindTableView::reqBannerCodeList() {
    auto req = ReqBannerCodeList::create();
    req->noFailMsg = true;
    std::weak_ptr<FindTableView> weak = self();
    req->get(
        [weak](nlohmann::json& answer) {
            auto table = weak.lock();
            auto data = answer.find("data");
            // Only the first code in the list is used to fetch banners.
            if (table && data != answer.end() && isValidAry(*data))
                table->reqBanner(textValue((*data)[0]));
        },
        nullptr);
}

void FindTableView::reqBanner(const std::string& code) {
    auto req = ReqBanners::create();
    req->p->m_code = code;
    req->noFailMsg = true;
    std::weak_ptr<FindTableView> weak = self();
    req->get(
        [weak](nlohmann::json& answer) {
            auto table = weak.lock();
            if (!table)
                return;
            auto data = answer.find("data");
            // The banners are replaced as a whole; an answer with no data leaves null in their
            // place.
            table->bannerAry = data != answer.end() ? *data : nlohmann::json();
            table->reloadData();
        },
        nullptr);
}

// Taps

void FindTableView::tapRow(long tag, const ItemBlock& block) {
    // A tag can point past the list if the feed has shrunk since the cell was wired, so it is
    // checked against the current size.
    if (tag < 0 || static_cast<std::size_t>(tag) >= dataAry.size() || !block)
        return;
    // Copies: the block may reload the table or replace the blocks.
    auto record = dataAry[static_cast<std::size_t>(tag)];
    auto call = block;
    call(record);
}

void FindTableView::onPictureClick(ui::TapGestureRecognizer& recognizer) {
    auto view = recognizer.view();
    if (view)
        tapRow(view->tag(), handleItemClick);
}

void FindTableView::onLikeClick(ui::Button& sender) {
    tapRow(sender.tag(), handleLikeClick);
}

void FindTableView::onCommentClick(ui::Button& sender) {
    tapRow(sender.tag(), handleCommentClick);
}

void FindTableView::onShareClick(ui::Button& sender) {
    tapRow(sender.tag(), handleShareClick);
}

// Table

int FindTableView::numberOfSectionsInTableView(ui::TableView& /*table*/) {
    return 3;
}

int FindTableView::numberOfRowsInSection(ui::TableView& /*table*/, int section) {
    switch (section) {
        case kFeedBanners:
            // One row holds all the banners together.
            return isValidAry(bannerAry) ? 1 : 0;
        case kFeedArticles:
            return static_cast<int>(dataAry.size());
        case kFeedLoading:
            // The loading row exists only while more pages remain.
            return isEnd ? 0 : 1;
        default:
            return 0;
    }
}

double FindTableView::heightForHeaderInSection(ui::TableView& /*table*/, int /*section*/) {
    return 0;
}

double FindTableView::heightForRowAtIndexPath(ui::TableView& table,
                                              const ui::IndexPath& indexPath) {
    switch (indexPath.section) {
        case kFeedBanners:
            return FindBannerCell::calcHeight(table);
        case kFeedArticles: {
            // A row past the list measures as one without a description.
            const auto row = static_cast<std::size_t>(indexPath.row);
            return FindMainCell::calcHeight(
                table, row < dataAry.size() ? *dataAry[row] : nlohmann::json());
        }
        default:
            return kFeedLoadingHeight;
    }
}

std::shared_ptr<ui::TableViewCell> FindTableView::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    switch (indexPath.section) {
        case kFeedBanners: {
            auto cell = dequeueFindCell<FindBannerCell>(table, "FindBannerCell");
            if (auto banner = std::dynamic_pointer_cast<FindBannerCell>(cell))
                banner->assignData(bannerAry);
            return cell;
        }
        case kFeedArticles: {
            auto cell = dequeueFindCell<FindMainCell>(table, "FindMainCell");
            const auto row = static_cast<std::size_t>(indexPath.row);
            auto article = std::dynamic_pointer_cast<FindMainCell>(cell);
            // A row index past the list keeps the cell as it was and leaves it unwired.
            if (article && row < dataAry.size()) {
                article->assignData(*dataAry[row]);
                wire(*article, indexPath.row);
            }
            return cell;
        }
        default: {
            auto cell = dequeueFindCell<FindMainLoadingCell>(table, "FindMainLoadingCell");
            // Producing this row is what requests the next page. The in-flight guard stops the
            // repeats that come when the table asks for the cell again.
            reqFind(false);
            return cell;
        }
    }
}

void FindTableView::wire(ui::TableViewCell& cell, int row) {
    // The only caller passes a FindMainCell.
    auto& article = static_cast<FindMainCell&>(cell);
    auto me = self();
    using Action = void (FindTableView::*)(ui::Button&);
    const std::pair<std::weak_ptr<ui::Button>, Action> buttons[] = {
        {article.uiSupportBtn, &FindTableView::onLikeClick},
        {article.uiCommentBtn, &FindTableView::onCommentClick},
        {article.uiShareBtn, &FindTableView::onShareClick},
    };
    for (const auto& [weakButton, action] : buttons) {
        if (auto button = weakButton.lock()) {
            // The tag is set again on every reuse, so a tap always reports the row the cell now
            // shows.
            button->setTag(row);
            // Added once: the same pair again is ignored.
            button->addTarget(me, action, ui::ControlEvent::TouchUpInside);
        }
    }
    if (auto picture = article.uiPicture.lock()) {
        picture->setTag(row);
        // One recogniser per picture, however often the cell is reused.
        if (picture->gestureRecognizers().empty())
            picture->addGestureRecognizer(
                ui::TapGestureRecognizer::create(me, &FindTableView::onPictureClick));
    }
}
