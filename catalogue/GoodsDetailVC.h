#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

// One catalogue item: its photo wall (a page of the brand's site) under a table of the item's
// head, time, price, venue, description and comments, with favourite, share and buy. Dragging
// the table down shows the photo wall; a button brings the table back.
class GoodsDetailVC : public ui::ViewController,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate {
  public:
    static std::shared_ptr<GoodsDetailVC> create();
    std::string className() const override { return "GoodsDetailVC"; }

    bool isMovie = false;        // opened from a venue's schedule with baseInfo set: nothing to buy
    nlohmann::json baseInfo;     // the item shown
    nlohmann::json contentInfo;  // the detail record; null until it arrives
    nlohmann::json commentAry;   // the comment records; null until they arrive
    bool canBuy = false;

    std::weak_ptr<ui::WebView> uiWebView;
    std::weak_ptr<ui::TableView> tView;
    std::weak_ptr<ui::Button> uiBackBtn;
    std::weak_ptr<ui::Button> uiFavouriteBtn;
    std::weak_ptr<ui::Button> uiShareBtn;
    std::weak_ptr<ui::Button> uiShowTViewBtn;
    std::weak_ptr<ui::View> uiBuyView;
    std::weak_ptr<ui::Button> uiBuyBtn;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

    void reqContent();
    void reqComment();
    void reqIsFav();

    // Actions.
    void onBack(ui::Button& sender);
    void onFavourite(ui::Button& sender);
    void onShare(ui::Button& sender);
    void onBuyNow(ui::Button& sender);
    void onShowTView(ui::Button& sender);
    void onAddComment(ui::Button& sender);

    // YES: the table and its buttons; NO: the photo wall.
    void showDetailInfo(bool show);

    // Table.
    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView,
                                   const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didScroll(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // The photo wall's address for an item.
    static std::string photoWallUrl(const nlohmann::json& item);

    static constexpr double kPhotoWallPull = -100;
    static constexpr double kSwitchDuration = 0.4;

  protected:
    GoodsDetailVC() = default;

  private:
    std::shared_ptr<GoodsDetailVC> self();
    void setFavouriteImage(bool favourite);
    void buyNow();
    void addComment();
    void favourite();
    bool hasComments() const;
};
