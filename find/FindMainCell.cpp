/*
 * Builds, fills and lays out in code the article row of the Find feed, and measures its height.
 * create adds the picture, title and description through shared helpers, then like and comment
 * buttons with count labels and a share button, and lays them out once at 320 wide; cellFromXib
 * goes through loadFindCell instead. assignData fills the views from one record and asks for
 * layout. layoutSubviews scales the horizontal measures and the picture height by s = width / 320
 * and places the buttons 48 points above the bottom. calcHeight uses the same picture height and
 * description width, because the table sizes the row with it.
 */
#include "find/FindMainCell.h"

#include "common/ComValue.h"
#include "find/FindArticleViews.h"
#include "find/FindCells.h"
#include "find/FindDetailText.h"

namespace {

constexpr const char* kMainCellLikedImage = "已点赞图标.png";
constexpr const char* kMainCellLikeImage = "点赞图标.png";
constexpr double kMainCellDescFontSize = 13;

// A count shows only when it is a number above 0.
std::string mainCellCountText(const nlohmann::json& data, const char* key) {
    if (!data.is_object() || !data.contains(key))
        return {};
    const auto& value = data[key];
    if (!value.is_number() || value.get<double>() <= 0)
        return {};
    return textValue(value);
}

std::shared_ptr<ui::Button> mainCellButton(const std::string& title, const gfx::Rect& frame) {
    auto button = ui::Button::create(frame);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::darkGrayColor());
    return button;
}

std::shared_ptr<ui::Label> mainCellCountLabel(const gfx::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::systemFont(12));
    label->setTextColor(gfx::Color::grayColor());
    return label;
}

}  // namespace

FindMainCell::FindMainCell() : ui::TableViewCell("FindMainCell", {0, 0, 320, 265}) {}

std::shared_ptr<FindMainCell> FindMainCell::create() {
    std::shared_ptr<FindMainCell> cell(new FindMainCell());
    cell->setSelectionStyle(SelectionStyle::None);
    auto content = cell->contentView();

    auto picture = addFindPicture(*content);
    // Interaction is on so that the tap recogniser FindTableView adds to the picture receives
    // taps.
    picture->setUserInteractionEnabled(true);
    cell->uiPicture = picture;
    cell->uiTitle = addFindTitle(*content, 16);
    cell->uiDesc = addFindDescription(*content, kMainCellDescFontSize);

    // The frames start empty; layoutSubviews places these views.
    auto like = mainCellButton("赞", {});
    content->addSubview(like);
    cell->uiSupportBtn = like;
    auto likeNum = mainCellCountLabel({});
    content->addSubview(likeNum);
    cell->uiLikeNum = likeNum;

    auto comment = mainCellButton("评论", {});
    content->addSubview(comment);
    cell->uiCommentBtn = comment;
    auto commentNum = mainCellCountLabel({});
    content->addSubview(commentNum);
    cell->uiCommentNum = commentNum;

    auto share = mainCellButton("分享", {});
    content->addSubview(share);
    cell->uiShareBtn = share;

    // An early layout at the 320×265 frame gives every view a frame before any data arrives.
    cell->layoutSubviews();
    return cell;
}

std::shared_ptr<FindMainCell> FindMainCell::cellFromXib() {
    return loadFindCell<FindMainCell>();
}

double FindMainCell::descHeight(double tableWidth, const nlohmann::json& data) {
    // 300 s is the same inner width that layoutSubviews gives the description. For example, a
    // 375-wide table gives s ≈ 1.17 and a width of about 351.6.
    const double s = tableWidth / 320;
    return findTextHeight(recordText(data, "desc"), kMainCellDescFontSize, 300 * s);
}

double FindMainCell::calcHeight(ui::TableView& table, const nlohmann::json& data) {
    const double width = table.frame().width();
    const double s = width / 320;
    // For example, a width of 320 (s = 1) with a 36-point description gives 270 + 0 + 31 = 301. A
    // width of 640 (s = 2) with 20 points gives 270 + 150 + 15 = 435.
    return 270 + 150 * (s - 1) + (descHeight(width, data) - 5);
}

void FindMainCell::assignData(const nlohmann::json& data) {
    assignFindArticle(uiTitle, uiDesc, uiPicture, data);
    if (auto likeNum = uiLikeNum.lock())
        likeNum->setText(mainCellCountText(data, "like"));
    if (auto commentNum = uiCommentNum.lock())
        commentNum->setText(mainCellCountText(data, "msg"));
    if (auto like = uiSupportBtn.lock()) {
        // The cell counts as liked only when "isLike" is present and reads as a nonzero integer.
        const bool liked = data.is_object() && data.contains("isLike") && intValue(data["isLike"]);
        like->setImage(gfx::Image::named(liked ? kMainCellLikedImage : kMainCellLikeImage));
    }
    // The frames depend only on bounds, which the table sets from calcHeight for this record.
    setNeedsLayout();
}

// The picture keeps the 2:1 shape of the feed's pictures; the description takes its measured
// height; the buttons sit at the bottom.
void FindMainCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // For example, at 320×301 the picture is at (10, 8, 300, 150), the title at y 164, buttonsTop
    // is 253, and the description runs from y 190 for 63 points.
    const double width = bounds().width();
    const double height = bounds().height();
    const double s = width / 320;
    const double x = 10 * s;
    const double inner = 300 * s;
    if (auto picture = uiPicture.lock())
        picture->setFrame({x, 8, inner, 150 * s});
    if (auto title = uiTitle.lock())
        title->setFrame({x, 150 * s + 14, inner, 22});
    const double buttonsTop = height - 48;
    if (auto desc = uiDesc.lock())
        desc->setFrame({x, 150 * s + 40, inner, std::max(0.0, buttonsTop - (150 * s + 40))});
    // Each button takes one third of the inner width. At s = 1, the like button sits at x 10 with
    // its count at x 68, 40 wide.
    const double third = inner / 3;
    auto place = [&](const std::weak_ptr<ui::Button>& button, const std::weak_ptr<ui::Label>& count,
                     int slot) {
        const double left = x + third * slot;
        if (auto b = button.lock())
            b->setFrame({left, buttonsTop + 4, 56, 36});
        if (auto c = count.lock())
            c->setFrame({left + 58, buttonsTop + 4, third - 60, 36});
    };
    place(uiSupportBtn, uiLikeNum, 0);
    place(uiCommentBtn, uiCommentNum, 1);
    // Share has no count label, so the empty handle locks to null and only the button is placed.
    place(uiShareBtn, {}, 2);
}
