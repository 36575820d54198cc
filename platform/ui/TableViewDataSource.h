#pragma once

#include <memory>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {

class TableView;
class TableViewCell;
class View;

// What a table asks of its screen. The counts and heights are read at reloadData; cells only
// for the rows that are on the screen.
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                                 const IndexPath& indexPath) = 0;
    // Defaults: the table's rowHeight and sectionHeaderHeight; no header view.
    virtual double heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual double heightForHeaderInSection(TableView& tableView, int section);
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int /*section*/) {
        return nullptr;
    }
};

// What a table tells its screen: the scroll calls of a scroll view and a row chosen by the user.
class TableViewDelegate : public ScrollViewDelegate {
  public:
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
};

}  // namespace ui
