/*
 * Makes the Find feed's banner row, a table cell that serves as the data source for the paging
 * carousel it holds. create builds the cell and a carousel that fills its content view. assignData
 * stores the banner rows, starts auto-scrolling and reloads the carousel. Each redraw attaches the
 * carousel and reloads it again. Pages come from the carousel's reuse queue or are made at the
 * cell's size, and each page's image loads from its row's "imageUrl".
 */
#include "find/FindBannerCell.h"

#include "common/ComValue.h"
#include "find/FindCells.h"
#include "platform/net/ImageViewWebImage.h"

namespace {

// Seconds between automatic page turns.
constexpr double kBannerAutoScrollInterval = 2.0;
// Height at a width of 320; calcHeight scales it to the table.
constexpr double kBannerBaseHeight = 120;

}  // namespace

FindBannerCell::FindBannerCell()
    : ui::TableViewCell("FindBannerCell", {0, 0, 320, kBannerBaseHeight}) {}

std::shared_ptr<FindBannerCell> FindBannerCell::create() {
    // The constructor is protected, so the cell is built with new here rather than make_shared.
    std::shared_ptr<FindBannerCell> cell(new FindBannerCell());
    cell->setSelectionStyle(SelectionStyle::None);
    // The carousel takes the content view's bounds and follows its size through the autoresizing
    // mask.
    auto carousel = ui::PagingCarousel::create(cell->contentView()->bounds());
    carousel->setAutoresizingMask(ui::AutoresizingFlexibleSize);
    cell->contentView()->addSubview(carousel);
    cell->scrollView = carousel;
    return cell;
}

std::shared_ptr<FindBannerCell> FindBannerCell::cellFromXib() {
    return loadFindCell<FindBannerCell>();
}

double FindBannerCell::calcHeight(ui::TableView& table) {
    // The height keeps the 320-by-120 ratio: a table 375 wide gives 120 × 375 / 320 = 140.625.
    return kBannerBaseHeight * table.frame().width() / 320;
}

void FindBannerCell::drawRect(const gfx::Rect& rect) {
    // Every redraw sets the data source again and reloads the carousel.
    ui::TableViewCell::drawRect(rect);
    if (auto carousel = scrollView.lock())
        attachCarousel(*carousel);
}

void FindBannerCell::assignData(const nlohmann::json& banners) {
    // Without a live carousel the rows are not even stored.
    auto carousel = scrollView.lock();
    if (!carousel)
        return;
    // Auto-scroll is set and started again on every assignment.
    carousel->setAutoScrollInterval(kBannerAutoScrollInterval);
    carousel->startAutoScroll();
    dataAry = banners;
    attachCarousel(*carousel);
}

void FindBannerCell::onClick(std::function<void(const nlohmann::json&)> handler) {
    onClickHandler = std::move(handler);
}

void FindBannerCell::attachCarousel(ui::PagingCarousel& carousel) {
    // shared_from_this needs the cell held by a shared_ptr, as create makes it. The pointer is
    // cast up to the cell base, then across to the data-source base.
    carousel.setDataSource(std::dynamic_pointer_cast<ui::PagingCarouselDataSource>(
        std::static_pointer_cast<ui::TableViewCell>(shared_from_this())));
    carousel.reloadData();
}

int FindBannerCell::numberOfPagesInCarousel(ui::PagingCarousel& /*carousel*/) {
    // Anything other than a JSON array gives no pages.
    return dataAry.is_array() ? static_cast<int>(dataAry.size()) : 0;
}

std::shared_ptr<ui::PagingCarouselPage> FindBannerCell::pageAtIndex(ui::PagingCarousel& carousel,
                                                                    int index) {
    // Reuses a page if the carousel has one, otherwise makes one the size of the cell.
    auto page = carousel.dequeueReusablePage();
    if (!page)
        page = ui::PagingCarouselPage::create(bounds());
    auto image = page->imageView();
    image->setContentMode(gfx::ContentMode::ScaleAspectFill);
    // An index outside the rows leaves the page's image as it is.
    if (dataAry.is_array() && index >= 0 && index < static_cast<int>(dataAry.size())) {
        const auto& row = dataAry[static_cast<std::size_t>(index)];
        // A row that is not an object, or lacks "imageUrl", loads from an empty address.
        net::setImageWithURL(image, row.is_object() && row.contains("imageUrl")
                                        ? textValue(row["imageUrl"])
                                        : std::string());
    }
    return page;
}
