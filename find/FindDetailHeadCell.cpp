/*
 * Builds the head row of an article: a full-width picture, a round icon overlapping its lower
 * edge, the title beside the icon and the description below. Sizes scale with s, the cell width
 * over 320, except the icon and the title's height. calcHeight predicts the row height from the
 * description's measured height, so layoutSubviews can give the description whatever space
 * remains. At 320 wide with a 40-high description, the row is 220, the picture 140 and the
 * description frame 46.
 */
#include "find/FindDetailHeadCell.h"

#include "common/ComValue.h"
#include "find/FindArticleViews.h"
#include "find/FindDetailText.h"
#include "platform/net/ImageViewWebImage.h"

FindDetailHeadCell::FindDetailHeadCell()
    : ui::TableViewCell("FindDetailHeadCell", {0, 0, 320, 220}) {}

std::shared_ptr<FindDetailHeadCell> FindDetailHeadCell::create() {
    std::shared_ptr<FindDetailHeadCell> cell(new FindDetailHeadCell());
    cell->setSelectionStyle(SelectionStyle::None);
    auto content = cell->contentView();
    cell->uiPicture = addFindPicture(*content);
    auto icon = ui::ImageView::create();
    icon->setBackgroundColor(gfx::Color::white(0.85));
    content->addSubview(icon);
    cell->uiIcon = icon;
    cell->uiTitle = addFindTitle(*content, 17);
    cell->uiDesc = addFindDescription(*content, 14);
    // Lays out once at the default 320-wide frame, so the views have frames before the first fill.
    cell->layoutSubviews();
    return cell;
}

double FindDetailHeadCell::calcHeight(ui::TableView& table, const nlohmann::json& data) {
    const double s = table.frame().width() / 320;
    // At 375 wide, s is 1.171875, giving 220 + 27.5 = 247.5, plus the description height minus 40.
    return 220 + 160 * (s - 1) + (findTextHeight(recordText(data, "desc"), 14, 308 * s) - 40);
}

void FindDetailHeadCell::assignData(const nlohmann::json& data) {
    if (auto icon = uiIcon.lock()) {
        icon->setClipsToBounds(true);
        // Taken from the current frame. After layoutSubviews the icon is 40 high, so this gives
        // 20, the same radius layoutSubviews sets.
        icon->layer().cornerRadius = icon->frame().height() / 2;
        net::setImageWithURL(icon, recordText(data, "uicon"));
    }
    assignFindArticle(uiTitle, uiDesc, uiPicture, data);
}

// The picture takes 140 s; the icon overlaps its lower edge; the description fills the rest.
void FindDetailHeadCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    const double s = width / 320;
    const double pictureHeight = 140 * s;
    if (auto picture = uiPicture.lock())
        picture->setFrame({0, 0, width, pictureHeight});
    if (auto icon = uiIcon.lock()) {
        // The icon stays 40 square at every width; starting 20 above the picture's bottom, half of
        // it overlaps the picture.
        icon->setFrame({6 * s, pictureHeight - 20, 40, 40});
        icon->layer().cornerRadius = 20;
    }
    if (auto title = uiTitle.lock())
        title->setFrame({52 * s, pictureHeight + 2, width - 58 * s, 24});
    if (auto desc = uiDesc.lock())
        desc->setFrame({6 * s, pictureHeight + 30, 308 * s,
                        std::max(0.0, bounds().height() - pictureHeight - 34)});
}
