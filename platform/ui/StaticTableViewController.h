#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewController.h"

namespace ui {

// A table screen of fixed rows, as a storyboard lays them out: cells given once, each row as
// high as its cell, sections with a header height.
class StaticTableViewController : public TableViewController {
  public:
    struct StaticSection {
        double headerHeight = 0;
        std::vector<std::shared_ptr<TableViewCell>> cells;
    };

    static std::shared_ptr<StaticTableViewController> create();
    std::string className() const override { return "StaticTableViewController"; }

    void setStaticSections(std::vector<StaticSection> sections);
    const std::vector<StaticSection>& staticSections() const { return staticSections_; }

    int numberOfSectionsInTableView(TableView& tableView) override;
    int numberOfRowsInSection(TableView& tableView, int section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView& tableView, int section) override;

  protected:
    StaticTableViewController() = default;

  private:
    const std::shared_ptr<TableViewCell>* staticCell(const IndexPath& indexPath) const;

    std::vector<StaticSection> staticSections_;
};

}  // namespace ui
