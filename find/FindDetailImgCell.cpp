#include "find/FindDetailImgCell.h"

#include <map>

#include "common/ComValue.h"
#include "find/FindDetailText.h"
#include "platform/net/ImageViewWebImage.h"

namespace {

std::map<std::string, gfx::Size>& findImageSizeCache() {
    // A function-local static built on first use, shared by every cell and table; only
    // clearSizeCache empties it.
    static std::map<std::string, gfx::Size> cache;
    return cache;
}

bool isFindImageAddress(const std::string& url) {
    // rfind from position 0 is a prefix test: it is true only when url begins with the scheme.
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

FindDetailImgCell::FindDetailImgCell() : ui::TableViewCell("FindDetailImgCell", {0, 0, 320, 160}) {}

std::shared_ptr<FindDetailImgCell> FindDetailImgCell::create() {
    std::shared_ptr<FindDetailImgCell> cell(new FindDetailImgCell());
    cell->setSelectionStyle(SelectionStyle::None);
    auto picture = ui::ImageView::create();
    picture->setContentMode(gfx::ContentMode::ScaleAspectFit);
    picture->setBackgroundColor(gfx::Color::white(0.95));
    cell->contentView()->addSubview(picture);
    cell->uiPicture = picture;
    cell->layoutSubviews();
    return cell;
}

std::optional<gfx::Size> FindDetailImgCell::cachedSize(const std::string& url) {
    auto it = findImageSizeCache().find(url);
    if (it == findImageSizeCache().end())
        return std::nullopt;
    return it->second;
}

bool FindDetailImgCell::cacheSize(const std::string& url, gfx::Size size) {
    // Zero or negative sizes are refused, so calcHeight never divides by a zero width.
    if (size.width <= 0 || size.height <= 0)
        return false;
    // emplace never overwrites: a later size for a stored address is ignored and false is
    // returned.
    return findImageSizeCache().emplace(url, size).second;
}

void FindDetailImgCell::clearSizeCache() {
    findImageSizeCache().clear();
}

double FindDetailImgCell::calcHeight(ui::TableView& table, const nlohmann::json& block) {
    const double s = table.frame().width() / 320;
    auto size = cachedSize(recordText(block, "content"));
    if (!size)
        return 160;
    // At 375 wide, a 600 by 400 picture gives s = 1.171875 and 351.5625 × 400 / 600 + 16 =
    // 250.375.
    return 300 * s * size->height / size->width + 16;
}

void FindDetailImgCell::assignData(const std::shared_ptr<ui::TableView>& table,
                                   const nlohmann::json& block) {
    auto picture = uiPicture.lock();
    if (!picture)
        return;
    const std::string url = recordText(block, "content");
    // Pictures of the body come from the web only.
    if (!isFindImageAddress(url)) {
        // Cancelling stops an earlier load on a reused cell from landing here later, and the image
        // is cleared.
        net::cancelCurrentImageLoad(*picture);
        picture->setImage(nullptr);
        return;
    }
    // Weak, because the load can finish after the table is gone.
    std::weak_ptr<ui::TableView> weakTable = table;
    net::setImageWithURL(
        picture, url,
        [weakTable, url](const std::shared_ptr<gfx::Image>& image, const std::string&) {
            // Reloading only on a new size ends the loop: the reload fills the cell again, that
            // load finds the size already stored, and nothing more happens.
            if (!image || !cacheSize(url, image->size()))
                return;
            if (auto t = weakTable.lock())
                t->reloadData();
        });
}

void FindDetailImgCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double s = bounds().width() / 320;
    if (auto picture = uiPicture.lock())
        picture->setFrame({10 * s, 8, 300 * s, std::max(0.0, bounds().height() - 16)});
}
