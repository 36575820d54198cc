/*
 * Builds and fills a one-line heading row in bold 16. The row is fixed at 36 high, with the label
 * 4 below its top and stretching with the cell's width. It serves headings inside the article body
 * and the heading over the comments, both filled from a record's content field.
 */
#include "find/FindDetailTitleCell.h"

#include "common/ComValue.h"
#include "find/FindDetailText.h"

FindDetailTitleCell::FindDetailTitleCell()
    : ui::TableViewCell("FindDetailTitleCell", {0, 0, 320, 36}) {}

std::shared_ptr<FindDetailTitleCell> FindDetailTitleCell::create() {
    std::shared_ptr<FindDetailTitleCell> cell(new FindDetailTitleCell());
    cell->setSelectionStyle(SelectionStyle::None);
    auto text = ui::Label::create({10, 4, 300, 28});
    text->setFont(gfx::Font::boldSystemFont(16));
    text->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    cell->contentView()->addSubview(text);
    cell->uiText = text;
    return cell;
}

double FindDetailTitleCell::calcHeight(ui::TableView& /*table*/, const nlohmann::json& /*block*/) {
    // Both arguments are ignored, which is why FindDetailVC can pass nullptr for the comments
    // heading.
    return 36;
}

void FindDetailTitleCell::assignData(const nlohmann::json& block) {
    if (auto text = uiText.lock())
        text->setText(recordText(block, "content"));
}
