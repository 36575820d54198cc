#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/LayoutPassLoop.h"
#include "platform/ui/ReuseQueue.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"

namespace ui {

class RefreshControl;

// A vertical list of sections of rows over a scroll view. reloadData reads the counts and the
// heights; only the rows inside the visible rectangle (frame height from the content offset)
// have cells, asked of the data source as they come into view. Cells are subviews placed at their
// row's rectangle; those with a reuse identifier go back to the reuse queue when they leave the
// screen and on reload.
class TableView : public ScrollView {
  public:
    enum class SeparatorStyle { None, SingleLine };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;

    static std::shared_ptr<TableView> create(const gfx::Rect& frame = {});
    ~TableView() override;

    // Both held weakly.
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    // Appearance.
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style) { separatorStyle_ = style; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // Data. Counts and geometry are those of the last reload.
    void reloadData();
    bool hasLoadedData() const { return loaded_; }
    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRowsInSection(int section) const;
    gfx::Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    gfx::Rect rectForHeaderInSection(int section) const;

    // Cells on the screen.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::shared_ptr<View> headerViewForSection(int section) const;

    // Reuse. Nib style: a free cell of the identifier, or none. Prototype style: a free cell, or
    // a new one from the prototype registered for the identifier.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                     const IndexPath& indexPath);
    void registerPrototype(const std::string& identifier, CellFactory factory);
    bool hasPrototype(const std::string& identifier) const;
    std::size_t reuseQueueSize(const std::string& identifier) const;

    // Selection.
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated,
                              ScrollPosition position = ScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // Scrolling.
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);

    // The refresh control among the subviews, if any.
    std::shared_ptr<RefreshControl> refreshControl() const;

    // What a user does, for tests and the simulator. A tap selects the row and tells the
    // delegate (a row off the screen is scrolled into view first); false when the row is not
    // in the table or selection is off.
    bool simulateTapOnRow(const IndexPath& indexPath);
    // Drags the content well past the top and lets go: the refresh control, if any, refreshes.
    void simulatePullToRefresh();

    void layoutSubviews() override;
    void boundsDidChange() override;

  protected:
    explicit TableView(const gfx::Rect& frame);
    void contentOffsetDidChange() override;

  private:
    struct Section {
        double headerTop = 0;
        double headerHeight = 0;
        int rowCount = 0;
        std::size_t firstRow = 0;  // flat index of row 0
    };

    void loadCounts();
    void layoutVisibleRows();
    void layoutPass();
    void recycleAll();
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    std::shared_ptr<TableViewCell> makeCell(std::size_t flat);
    std::size_t flatIndex(const IndexPath& indexPath) const;
    IndexPath indexPathForFlat(std::size_t flat) const;
    bool contains(const IndexPath& indexPath) const;

    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = 44;
    double sectionHeaderHeight_ = 0;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    bool allowsSelection_ = true;

    bool loaded_ = false;
    std::vector<Section> sections_;
    std::vector<double> rowTop_;
    std::vector<double> rowHeights_;

    std::map<std::size_t, std::shared_ptr<TableViewCell>> visible_;  // by flat row index
    std::map<int, std::shared_ptr<View>> headers_;
    ReuseQueue<TableViewCell> reuseQueue_;  // by reuse identifier
    std::optional<IndexPath> selected_;

    LayoutPassLoop layoutLoop_;
    gfx::Size laidOutSize_;
};

}  // namespace ui
