#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "catalogue/GoodsListMenuView.h"
#include "common/DragRefreshTableView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/ViewController.h"

// The home tab: the category menu over a paged list of catalogue items. A tap on an item makes
// it the current catalogue item and opens its detail.
class GoodsListVC : public ui::ViewController,
                    public ui::TableViewDataSource,
                    public ui::TableViewDelegate {
  public:
    static std::shared_ptr<GoodsListVC> create();
    std::string className() const override { return "GoodsListVC"; }

    std::weak_ptr<GoodsListMenuView> menuView;
    std::weak_ptr<DragRefreshTableView> tView;
    std::weak_ptr<ui::LayoutConstraint> menuHeightConst;
    std::optional<std::string> curItemId;  // none until an entry is chosen
    nlohmann::json dataAry = nlohmann::json::array();
    int thisPage = 1;   // the page the next list request asks for
    bool isEnd = true;  // no loading row, no further page expected

    void loadView() override;
    void viewDidLoad() override;

    // Restarts the list for a menu entry.
    void onMenuClick(const std::optional<std::string>& itemId);
    void reqMenu();
    // Asks for page thisPage of the chosen entry; `noLoadingMsg` hides the overlay.
    void reqList(bool noLoadingMsg);

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Whether a page request of the current list is on its way (tests).
    bool isPageRequestPending() const { return pendingGeneration_ == generation_; }

    static constexpr int kFullPage = 9;

  protected:
    GoodsListVC() = default;

  private:
    std::shared_ptr<GoodsListVC> self();
    // Empties the list and starts it again at page 1.
    void restartList();
    void onPage(int generation, nlohmann::json& answer);

    // Each restart begins a new list; an answer for an older one is dropped.
    int generation_ = 0;
    std::optional<int> pendingGeneration_;
};
