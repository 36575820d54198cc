#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/DragRefreshTableView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"

// The Find feed's table: it loads the banners and the pages of articles itself, lays out the
// banner, article and loading sections, and reports the taps of an article row through blocks.
// Rows are shared with whoever keeps one (the current Find item), so counts changed in place
// show in the feed.
class FindTableView : public DragRefreshTableView,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate {
  public:
    using Record = std::shared_ptr<nlohmann::json>;
    using ItemBlock = std::function<void(const Record&)>;

    static std::shared_ptr<FindTableView> create(const gfx::Rect& frame = {});

    std::int32_t listType = 0;    // 0: the Find feed, with banners
    ItemBlock handleBannerClick;  // never called: a banner tap does nothing
    ItemBlock handleItemClick;
    ItemBlock handleLikeClick;
    ItemBlock handleCommentClick;
    ItemBlock handleShareClick;
    nlohmann::json bannerAry;  // the last "banners" answer's data; null until then
    std::vector<Record> dataAry;
    std::int64_t thisPage = 1;  // the page the next request asks for
    bool isEnd = true;          // no further page to request

    // The first page afresh, and the banners for the feed.
    void reqData();
    // The page thisPage; a reset first starts over at page 1 with no rows.
    void reqFind(bool reset);
    void reqBannerCodeList();
    void reqBanner(const std::string& code);

    void onPictureClick(ui::TapGestureRecognizer& recognizer);
    void onLikeClick(ui::Button& sender);
    void onCommentClick(ui::Button& sender);
    void onShareClick(ui::Button& sender);

    // Sections: banners, articles, loading. The table's own counts and cells stay reachable.
    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;
    int numberOfSectionsInTableView(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    double heightForHeaderInSection(ui::TableView& table, int section) override;
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& table, const ui::IndexPath& indexPath) override;

    // Whether a page request is waiting for its answer.
    bool isLoadingPage() const { return pageInFlight_; }

  protected:
    explicit FindTableView(const gfx::Rect& frame);
    void didInit();

  private:
    std::shared_ptr<FindTableView> self();
    void onPage(nlohmann::json& answer);
    // The row's record for a tag, and the block to call with it.
    void tapRow(long tag, const ItemBlock& block);
    void wire(ui::TableViewCell& cell, int row);

    // One page request at a time; answers to requests sent before the last reset are dropped.
    bool pageInFlight_ = false;
    std::uint64_t generation_ = 0;
};
