/*
 * Builds and fills one body paragraph as a label 300 s wide with a 10 s left margin. calcHeight
 * measures the paragraph at that same width and adds 16.5, and layoutSubviews takes the 16.5 back
 * off, so the label gets exactly the measured height.
 */
#include "find/FindDetailTextCell.h"

#include "common/ComValue.h"
#include "find/FindDetailText.h"

FindDetailTextCell::FindDetailTextCell()
    : ui::TableViewCell("FindDetailTextCell", {0, 0, 320, 44}) {}

std::shared_ptr<FindDetailTextCell> FindDetailTextCell::create() {
    std::shared_ptr<FindDetailTextCell> cell(new FindDetailTextCell());
    cell->setSelectionStyle(SelectionStyle::None);
    auto text = ui::Label::create();
    text->setFont(gfx::Font::systemFont(14));
    text->setNumberOfLines(0);
    cell->contentView()->addSubview(text);
    cell->uiText = text;
    // Places the label once at the default 320-wide frame before the first fill.
    cell->layoutSubviews();
    return cell;
}

double FindDetailTextCell::calcHeight(ui::TableView& table, const nlohmann::json& block) {
    const double s = table.frame().width() / 320;
    // At 320 wide, a paragraph measuring 51 gives a row of 67.5.
    return findTextHeight(recordText(block, "content"), 14, 300 * s) + 16.5;
}

void FindDetailTextCell::assignData(const nlohmann::json& block) {
    if (auto text = uiText.lock())
        text->setText(recordText(block, "content"));
}

void FindDetailTextCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double s = bounds().width() / 320;
    if (auto text = uiText.lock())
        text->setFrame({10 * s, 8, 300 * s, std::max(0.0, bounds().height() - 16.5)});
}
