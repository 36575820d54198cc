/*
 * Answers a table's data source calls from a fixed list of sections and their prebuilt cells.
 * staticCell maps an index path to a stored cell with bounds checks, and the row count, cell and
 * height answers use it or the same section bounds. setStaticSections reloads the table only when
 * the view is already loaded; before that it just stores the sections.
 */
#include "platform/ui/StaticTableViewController.h"

namespace ui {

std::shared_ptr<StaticTableViewController> StaticTableViewController::create() {
    return std::shared_ptr<StaticTableViewController>(new StaticTableViewController());
}

void StaticTableViewController::setStaticSections(std::vector<StaticSection> sections) {
    staticSections_ = std::move(sections);
    if (isViewLoaded()) {
        if (auto table = tableView())
            table->reloadData();
    }
}

// Points into staticSections_ and stays valid only until the sections are replaced. It is null for
// an out-of-range section or row, and the cell it points to may itself be null.
const std::shared_ptr<TableViewCell>* StaticTableViewController::staticCell(
    const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= static_cast<int>(staticSections_.size()))
        return nullptr;
    const auto& cells = staticSections_[ip.section].cells;
    if (ip.row < 0 || ip.row >= static_cast<int>(cells.size()))
        return nullptr;
    return &cells[ip.row];
}

int StaticTableViewController::numberOfSectionsInTableView(TableView&) {
    return static_cast<int>(staticSections_.size());
}

int StaticTableViewController::numberOfRowsInSection(TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(staticSections_.size()))
        return 0;
    return static_cast<int>(staticSections_[section].cells.size());
}

std::shared_ptr<TableViewCell> StaticTableViewController::cellForRowAtIndexPath(
    TableView&, const IndexPath& ip) {
    auto cell = staticCell(ip);
    return cell ? *cell : nullptr;
}

double StaticTableViewController::heightForRowAtIndexPath(TableView& table, const IndexPath& ip) {
    auto cell = staticCell(ip);
    // A row is as high as its cell's frame: a 44-high cell gives 44. A missing or null cell falls
    // back to the table's rowHeight.
    return cell && *cell ? (*cell)->frame().height() : table.rowHeight();
}

double StaticTableViewController::heightForHeaderInSection(TableView& table, int section) {
    // An out-of-range section uses the table's default. A section in range uses its own
    // headerHeight, even when that is 0.
    if (section < 0 || section >= static_cast<int>(staticSections_.size()))
        return table.sectionHeaderHeight();
    return staticSections_[section].headerHeight;
}

}  // namespace ui
