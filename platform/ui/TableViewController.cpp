#include "platform/ui/TableViewController.h"

#include "platform/ui/Window.h"

namespace ui {

std::shared_ptr<TableViewController> TableViewController::create() {
    return std::shared_ptr<TableViewController>(new TableViewController());
}

std::shared_ptr<TableView> TableViewController::tableView() {
    return std::dynamic_pointer_cast<TableView>(view());
}

void TableViewController::loadView() {
    auto table = TableView::create(Window::defaultFrame());
    auto self = std::static_pointer_cast<TableViewController>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    setView(table);
}

void TableViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (!clearsSelection_)
        return;
    auto table = tableView();
    if (!table)
        return;
    if (auto selected = table->indexPathForSelectedRow()) {
        table->deselectRowAtIndexPath(*selected, animated);
    }
}

void TableViewController::setStaticSections(std::vector<StaticSection> sections) {
    staticSections_ = std::move(sections);
    if (isViewLoaded()) {
        if (auto table = tableView())
            table->reloadData();
    }
}

const std::shared_ptr<TableViewCell>* TableViewController::staticCell(const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= static_cast<int>(staticSections_.size()))
        return nullptr;
    const auto& cells = staticSections_[ip.section].cells;
    if (ip.row < 0 || ip.row >= static_cast<int>(cells.size()))
        return nullptr;
    return &cells[ip.row];
}

int TableViewController::numberOfSectionsInTableView(TableView&) {
    return static_cast<int>(staticSections_.size());
}

int TableViewController::numberOfRowsInSection(TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(staticSections_.size()))
        return 0;
    return static_cast<int>(staticSections_[section].cells.size());
}

std::shared_ptr<TableViewCell> TableViewController::cellForRowAtIndexPath(TableView&,
                                                                          const IndexPath& ip) {
    auto cell = staticCell(ip);
    return cell ? *cell : nullptr;
}

double TableViewController::heightForRowAtIndexPath(TableView& table, const IndexPath& ip) {
    auto cell = staticCell(ip);
    return cell && *cell ? (*cell)->frame().height() : table.rowHeight();
}

double TableViewController::heightForHeaderInSection(TableView& table, int section) {
    if (section < 0 || section >= static_cast<int>(staticSections_.size())) {
        return table.sectionHeaderHeight();
    }
    return staticSections_[section].headerHeight;
}

}  // namespace ui
