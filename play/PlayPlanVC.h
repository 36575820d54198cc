#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// Buying performance tickets: a time and a price of the performance's plan ("play_ticket"), a
// count of one to four within the price's stock, the sum, and the order ("prepay_play").
class PlayPlanVC : public ui::ViewController,
                   public ui::CollectionViewDataSource,
                   public ui::CollectionViewDelegate {
  public:
    static std::shared_ptr<PlayPlanVC> create();
    std::string className() const override { return "PlayPlanVC"; }

    std::weak_ptr<ui::CollectionView> uiCollectionView;
    std::weak_ptr<ui::Label> uiNumberLabel;   // of the prices' footer, as last handed out
    std::weak_ptr<ui::Label> uiSummaryLabel;  // of the prices' footer, as last handed out

    nlohmann::json timeAry;   // "times" of the plan; null until it arrives
    nlohmann::json priceAry;  // "prices" of the plan
    int number = 1;           // the ticket count, 1 to 4
    // The chosen rows, by their place in timeAry and priceAry; none until chosen.
    std::optional<std::size_t> selectedTime;
    std::optional<std::size_t> selectedPrice;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

    void reqPlayTicket();
    void changeNum(int step);
    void onNumberMinus();
    void onNumberPlus();
    void onPay(ui::Button& sender);
    void reqPrepayPlay();
    void onBack(ui::Button& sender);

    // Collection data source and delegate: section 0 the times, section 1 the prices.
    int numberOfSectionsInCollectionView(ui::CollectionView&) override { return 2; }
    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionViewReusableView> viewForSupplementaryElementOfKind(
        ui::CollectionView& collectionView, const std::string& kind,
        const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                  const ui::IndexPath& indexPath) override;
    gfx::Size sizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                     const ui::CollectionViewFlowLayout& layout,
                                     const ui::IndexPath& indexPath) override;
    gfx::Size referenceSizeForHeaderInSection(ui::CollectionView& collectionView,
                                              const ui::CollectionViewFlowLayout& layout,
                                              int section) override;
    gfx::Size referenceSizeForFooterInSection(ui::CollectionView& collectionView,
                                              const ui::CollectionViewFlowLayout& layout,
                                              int section) override;

    static constexpr int kMaxCount = 4;

  protected:
    PlayPlanVC() = default;

  private:
    std::shared_ptr<PlayPlanVC> self();
    const nlohmann::json* chosenPrice() const;
    void popSelf();
    void reload();
    // What the count and sum labels show; kept here because the footer is handed out anew.
    void showCount(const std::string& count, const std::string& sum);

    std::string countText_ = "1";
    std::string sumText_;
};
