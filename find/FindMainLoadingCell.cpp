/*
 * Builds the loading row in code: a 320×44 cell with no selection style and a centred grey label.
 * cellFromXib goes through loadFindCell instead.
 */
#include "find/FindMainLoadingCell.h"

#include "find/FindCells.h"
#include "platform/ui/Label.h"

FindMainLoadingCell::FindMainLoadingCell()
    : ui::TableViewCell("FindMainLoadingCell", {0, 0, 320, 44}) {}

std::shared_ptr<FindMainLoadingCell> FindMainLoadingCell::create() {
    std::shared_ptr<FindMainLoadingCell> cell(new FindMainLoadingCell());
    cell->setSelectionStyle(SelectionStyle::None);
    // The label covers the content view and autoresizes, so its text stays centred when the table
    // widens the row.
    auto label = ui::Label::create(cell->contentView()->bounds());
    label->setAutoresizingMask(ui::AutoresizingFlexibleSize);
    label->setText("正在加载...");
    label->setFont(gfx::Font::systemFont(13));
    label->setTextColor(gfx::Color::grayColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    cell->contentView()->addSubview(label);
    return cell;
}

std::shared_ptr<FindMainLoadingCell> FindMainLoadingCell::cellFromXib() {
    return loadFindCell<FindMainLoadingCell>();
}
