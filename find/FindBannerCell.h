#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/PagingCarousel.h"
#include "platform/ui/PagingCarouselDataSource.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// The banner row of the Find feed: an endless paging carousel of the banner pictures that turns
// every 2 seconds. A tap on a banner does nothing.
class FindBannerCell : public ui::TableViewCell, public ui::PagingCarouselDataSource {
  public:
    // The cell as the nib makes it (320 wide).
    static std::shared_ptr<FindBannerCell> create();
    static std::shared_ptr<FindBannerCell> cellFromXib();
    static double calcHeight(ui::TableView& table);

    std::weak_ptr<ui::PagingCarousel> scrollView;
    nlohmann::json dataAry;  // the banner rows
    std::function<void(const nlohmann::json&)> onClickHandler;

    void drawRect(const gfx::Rect& rect) override;
    void assignData(const nlohmann::json& banners);
    // Keeps the block; the cell never calls it.
    void onClick(std::function<void(const nlohmann::json&)> handler);

    int numberOfPagesInCarousel(ui::PagingCarousel& carousel) override;
    std::shared_ptr<ui::PagingCarouselPage> pageAtIndex(ui::PagingCarousel& carousel,
                                                        int index) override;

  protected:
    FindBannerCell();

  private:
    void attachCarousel(ui::PagingCarousel& carousel);
};
