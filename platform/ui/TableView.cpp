/*
 * Builds a layout from a data source's section and row counts and heights, and keeps cells only
 * for the rows inside the scrolled-to window. loadCounts fills per-section header offsets and two
 * flat arrays of row tops and heights. layoutPass binary-searches those arrays for the visible
 * range, recycles cells that left it and asks the data source for the ones that entered. All
 * layout goes through layoutLoop_ with loadCounts as its reload step, so a reload asked for inside
 * a data-source callback makes the current pass return early. The selection is kept as an index
 * path and copied onto whichever cell shows that row.
 */
#include "platform/ui/TableView.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/RefreshControl.h"

namespace ui {

namespace {
// How far a simulated pull drags the content past its top.
constexpr double kPullDistance = 120;
}  // namespace

// loadCounts caches this value, so a later setRowHeight only shows after the next reload.
double TableViewDataSource::heightForRowAtIndexPath(TableView& tableView, const IndexPath&) {
    return tableView.rowHeight();
}

double TableViewDataSource::heightForHeaderInSection(TableView& tableView, int) {
    return tableView.sectionHeaderHeight();
}

TableView::TableView(const gfx::Rect& frame) : ScrollView(frame) {}

TableView::~TableView() = default;

// Built with new because the constructor is protected; shared ownership is needed because layout
// and taps call shared_from_this.
std::shared_ptr<TableView> TableView::create(const gfx::Rect& frame) {
    return std::shared_ptr<TableView>(new TableView(frame));
}

// Marking layout as needed lets the first layoutSubviews with a live data source run the initial
// load.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    setNeedsLayout();
}

// The same delegate is handed to the scroll view as its ScrollViewDelegate, so scroll callbacks
// and row selection reach one object.
void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    delegate_ = delegate;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate));
}

// Data

void TableView::reloadData() {
    // The data source may reload from inside a cell request: that pass finishes first.
    if (layoutLoop_.deferReload())
        return;
    loadCounts();
    layoutVisibleRows();
}

void TableView::loadCounts() {
    // Data-source callbacks may drop the last outside reference to the table; this keeps it alive
    // until the end.
    auto keep = shared_from_this();
    // Old cells are recycled before the arrays are rebuilt, because their flat indexes are
    // meaningless under the new counts.
    recycleAll();
    selected_.reset();
    sections_.clear();
    rowTop_.clear();
    rowHeights_.clear();
    loaded_ = true;
    auto source = dataSource();
    if (!source) {
        setContentSize({frame().width(), 0});
        return;
    }
    // Negative counts from the data source are clamped to zero; every count is read before any
    // height is asked for.
    int sectionCount = std::max(0, source->numberOfSectionsInTableView(*this));
    sections_.resize(sectionCount);
    for (int s = 0; s < sectionCount; ++s) {
        sections_[s].rowCount = std::max(0, source->numberOfRowsInSection(*this, s));
    }
    // With headers 20 and 0 and rows [2, 1] of 44 each, section 0 has its header at 0 and rows at
    // 20 and 64; section 1 has its header at 108 and firstRow 2 with a row at 108; the content
    // height is 152.
    double y = 0;
    for (int s = 0; s < sectionCount; ++s) {
        Section& section = sections_[s];
        section.headerTop = y;
        section.headerHeight = std::max(0.0, source->heightForHeaderInSection(*this, s));
        y += section.headerHeight;
        // An empty section gets the same firstRow as the section after it, which indexPathForFlat
        // has to step past.
        section.firstRow = rowTop_.size();
        for (int r = 0; r < section.rowCount; ++r) {
            double h = std::max(0.0, source->heightForRowAtIndexPath(*this, {s, r}));
            rowTop_.push_back(y);
            rowHeights_.push_back(h);
            y += h;
        }
    }
    setContentSize({frame().width(), y});
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return sections_[section].rowCount;
}

bool TableView::contains(const IndexPath& ip) const {
    return ip.section >= 0 && ip.section < numberOfSections() && ip.row >= 0 &&
           ip.row < sections_[ip.section].rowCount;
}

// No bounds check: callers must have passed contains first.
std::size_t TableView::flatIndex(const IndexPath& ip) const {
    return sections_[ip.section].firstRow + ip.row;
}

// For rowCounts [2, 0, 3] (firstRow [0, 2, 2]), flat 2 lands on section 2, which holds it, giving
// {2, 0}; empty section 1 is never chosen. Requires flat to be below the total row count.
IndexPath TableView::indexPathForFlat(std::size_t flat) const {
    // The last section starting at or before the row (empty sections share a start).
    auto it = std::upper_bound(sections_.begin(), sections_.end(), flat,
                               [](std::size_t f, const Section& s) { return f < s.firstRow; });
    while (it != sections_.begin()) {
        --it;
        if (it->rowCount > 0 && flat < it->firstRow + it->rowCount)
            break;
    }
    int section = static_cast<int>(it - sections_.begin());
    return {section, static_cast<int>(flat - it->firstRow)};
}

// An empty rectangle means the path is outside the last reload.
gfx::Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) const {
    if (!contains(ip))
        return {};
    std::size_t flat = flatIndex(ip);
    return {0, rowTop_[flat], frame().width(), rowHeights_[flat]};
}

gfx::Rect TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return {};
    return {0, sections_[section].headerTop, frame().width(), sections_[section].headerHeight};
}

// Layout

void TableView::layoutSubviews() {
    // The first layout with a data source loads everything; later ones reuse the cached counts and
    // only place the visible rows.
    ScrollView::layoutSubviews();
    if (!loaded_ && dataSource()) {
        reloadData();
        return;
    }
    layoutVisibleRows();
}

void TableView::boundsDidChange() {
    ScrollView::boundsDidChange();
    // A moved offset is laid out by contentOffsetDidChange; here only a new size counts.
    if (frame().size == laidOutSize_)
        return;
    laidOutSize_ = frame().size;
    layoutVisibleRows();
}

void TableView::contentOffsetDidChange() {
    layoutVisibleRows();
}

// Before the first load there is nothing to place.
void TableView::layoutVisibleRows() {
    if (!loaded_)
        return;
    auto keep = shared_from_this();
    layoutLoop_.run([this] { loadCounts(); }, [this] { layoutPass(); });
}

void TableView::layoutPass() {
    // The visible window is [top, bottom), the frame height measured down from the content offset.
    double top = contentOffset().y;
    double bottom = top + frame().height();
    double width = frame().width();

    // Rows whose rectangle meets [top, bottom): heights of zero never show.
    auto first = std::upper_bound(rowTop_.begin(), rowTop_.end(), top) - rowTop_.begin();
    std::size_t begin = first > 0 ? first - 1 : 0;
    // With rows at 0 and 44 of height 44 and top at 100, begin becomes 1, that row ends at 88 ≤
    // 100, so begin becomes 2 and no row shows.
    if (begin < rowTop_.size() && rowTop_[begin] + rowHeights_[begin] <= top)
        ++begin;
    // A row that starts exactly at bottom is left out.
    std::size_t end = std::lower_bound(rowTop_.begin(), rowTop_.end(), bottom) - rowTop_.begin();
    // This also drops zero-height rows that fall inside the range.
    auto shows = [&](std::size_t flat) {
        return flat >= begin && flat < end && rowHeights_[flat] > 0 &&
               rowTop_[flat] + rowHeights_[flat] > top;
    };

    // Each entry is erased before its cell is recycled, so reuse callbacks never see it as
    // visible.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (shows(it->first)) {
            ++it;
            continue;
        }
        auto cell = it->second;
        it = visible_.erase(it);
        recycle(cell);
    }
    // Headers that left the window are removed from the view and not kept for reuse.
    for (auto it = headers_.begin(); it != headers_.end();) {
        const Section& s = sections_[it->first];
        bool headerShows =
            s.headerHeight > 0 && s.headerTop < bottom && s.headerTop + s.headerHeight > top;
        if (headerShows) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        it = headers_.erase(it);
    }

    for (std::size_t flat = begin; flat < end; ++flat) {
        if (!shows(flat))
            continue;
        auto found = visible_.find(flat);
        std::shared_ptr<TableViewCell> cell;
        if (found == visible_.end()) {
            // The data source may call reloadData here; the cell then belongs to the old layout
            // and is not stored.
            cell = makeCell(flat);
            if (layoutLoop_.reloadPending())
                return;  // the rows changed under us: start again
            visible_[flat] = cell;
            // Cells go to index 0 of the subviews, while headers are appended with addSubview.
            insertSubview(cell, 0);
        } else {
            cell = found->second;
        }
        // The frame is set on every pass, so a width change also reaches cells that were already
        // on screen.
        cell->setFrame({0, rowTop_[flat], width, rowHeights_[flat]});
    }

    auto source = dataSource();
    if (!source)
        return;
    for (int s = 0; s < numberOfSections(); ++s) {
        const Section& section = sections_[s];
        if (section.headerHeight <= 0 || section.headerTop >= bottom ||
            section.headerTop + section.headerHeight <= top) {
            continue;
        }
        // operator[] adds an empty slot; a section whose data source returns no header view is
        // erased again and asked again on the next pass.
        auto& header = headers_[s];
        if (!header) {
            header = source->viewForHeaderInSection(*this, s);
            if (layoutLoop_.reloadPending())
                return;
            if (!header) {
                headers_.erase(s);
                continue;
            }
            addSubview(header);
        }
        header->setFrame(rectForHeaderInSection(s));
    }
}

std::shared_ptr<TableViewCell> TableView::makeCell(std::size_t flat) {
    IndexPath ip = indexPathForFlat(flat);
    std::shared_ptr<TableViewCell> cell;
    if (auto source = dataSource())
        cell = source->cellForRowAtIndexPath(*this, ip);
    // A missing cell is logged and replaced with a blank one, so the row still fills its
    // rectangle.
    if (!cell) {
        foundation::logLine("TableView: no cell for section " + std::to_string(ip.section) +
                            " row " + std::to_string(ip.row));
        cell = TableViewCell::create();
    }
    // The selection is copied onto each new or reused cell, because the selected row may only now
    // come on screen.
    cell->setSelected(selected_ && *selected_ == ip);
    return cell;
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    reuseQueue_.recycle(*this, cell, cell->reuseIdentifier());
}

void TableView::recycleAll() {
    // The maps are moved out before recycling, and cleared because a moved-from map is left in an
    // unspecified state.
    auto cells = std::move(visible_);
    visible_.clear();
    for (auto& [flat, cell] : cells)
        recycle(cell);
    auto headers = std::move(headers_);
    headers_.clear();
    for (auto& [section, header] : headers)
        header->removeFromSuperview();
}

// Cells on the screen

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& ip) const {
    // Only rows on screen have cells, so rows off screen give null.
    if (!contains(ip))
        return nullptr;
    auto it = visible_.find(flatIndex(ip));
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (auto& [flat, c] : visible_) {
        if (c.get() == &cell)
            return indexPathForFlat(flat);
    }
    return std::nullopt;
}

// The map is keyed by flat index, so the cells come back in top-to-bottom order.
std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (auto& [flat, c] : visible_)
        cells.push_back(c);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> paths;
    for (auto& [flat, c] : visible_)
        paths.push_back(indexPathForFlat(flat));
    return paths;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) const {
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

// Reuse

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier) {
    return reuseQueue_.dequeue(identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier, const IndexPath&) {
    // The lambda is the queue's fallback: it logs and makes a plain cell with the identifier.
    return reuseQueue_.dequeueOrMake<TableViewCell>(identifier, identifier, [&] {
        foundation::logLine("TableView: no prototype cell \"" + identifier + "\"");
        return TableViewCell::create(identifier);
    });
}

void TableView::registerPrototype(const std::string& identifier, CellFactory factory) {
    reuseQueue_.registerPrototype(identifier, std::move(factory));
}

bool TableView::hasPrototype(const std::string& identifier) const {
    return reuseQueue_.hasPrototype(identifier);
}

std::size_t TableView::reuseQueueSize(const std::string& identifier) const {
    return reuseQueue_.size(identifier);
}

// Selection

void TableView::selectRowAtIndexPath(const IndexPath& ip, bool animated, ScrollPosition position) {
    if (!contains(ip))
        return;
    // Only one row is selected at a time, so the old row is deselected first.
    if (selected_ && *selected_ != ip)
        deselectRowAtIndexPath(*selected_, animated);
    selected_ = ip;
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(ip, position, animated);
    // A row off screen has no cell yet; makeCell marks it when it appears.
    if (auto cell = cellForRowAtIndexPath(ip))
        cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& ip, bool animated) {
    if (!selected_ || *selected_ != ip)
        return;
    selected_.reset();
    if (auto cell = cellForRowAtIndexPath(ip))
        cell->setSelected(false, animated);
}

// Scrolling

void TableView::scrollToRowAtIndexPath(const IndexPath& ip, ScrollPosition position,
                                       bool animated) {
    // With a frame 600 high, insets of 64 at the top and 0 at the bottom, and offset -64, the
    // shown height is 536 from content 0; a row spanning 1000 to 1044 with None gives 1044 - 536 =
    // 508, then 444 after removing the inset.
    if (!contains(ip))
        return;
    gfx::Rect row = rectForRowAtIndexPath(ip);
    // The rows show between the insets: a bar laid over an edge covers the inset's depth.
    const double top = contentInset().top;
    double height = std::max(0.0, frame().height() - top - contentInset().bottom);
    double y = contentOffset().y + top;  // the content at the top of the shown part
    switch (position) {
        case ScrollPosition::Top:
            y = row.minY();
            break;
        case ScrollPosition::Middle:
            y = row.midY() - height / 2;
            break;
        case ScrollPosition::Bottom:
            y = row.maxY() - height;
            break;
        case ScrollPosition::None:
            if (row.minY() < y)
                y = row.minY();
            else if (row.maxY() > y + height)
                y = row.maxY() - height;
            break;
    }
    y -= top;
    // The clamp keeps Top or Middle on the last rows from scrolling past the end of the content.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

std::shared_ptr<RefreshControl> TableView::refreshControl() const {
    for (auto& v : subviews()) {
        if (auto control = std::dynamic_pointer_cast<RefreshControl>(v))
            return control;
    }
    return nullptr;
}

// Simulation

bool TableView::simulateTapOnRow(const IndexPath& ip) {
    // A tap before the first layout forces the load, so contains sees real counts.
    if (!loaded_)
        layoutIfNeeded();
    if (!allowsSelection_ || !contains(ip) || !isUserInteractionEnabled())
        return false;
    auto keep = shared_from_this();
    // Scrolled with no animation first, so the row has a cell to mark selected.
    scrollToRowAtIndexPath(ip, ScrollPosition::None, false);
    selectRowAtIndexPath(ip, false);
    // The delegate is told after selecting, so indexPathForSelectedRow already names the row.
    if (auto d = delegate())
        d->didSelectRowAtIndexPath(*this, ip);
    return true;
}

void TableView::simulatePullToRefresh() {
    // The drag ends kPullDistance above the smallest allowed offset.
    gfx::Point top = minimumContentOffset();
    simulateDrag({top.x, top.y - kPullDistance});
}

}  // namespace ui
