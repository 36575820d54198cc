/*
 * Builds and shows a collection view's content. loadLayout asks the data source for counts and the
 * delegate for sizes, then stores a frame for every header, item and footer in sections_.
 * layoutPass matches those frames against the visible bounds: it sends views that have left to the
 * reuse queue and asks the data source for views that have come into view. Both steps run through
 * layoutLoop_, so a reload that happens during a pass is handled by the loop instead of running
 * inside it. Cells, headers and footers keep separate reuse queues, keyed by queueName.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

#include "platform/foundation/Log.h"

namespace ui {

CollectionView::CollectionView(const gfx::Rect& frame, const CollectionViewFlowLayout& layout)
    : ScrollView(frame), layout_(layout) {}

CollectionView::~CollectionView() = default;

std::shared_ptr<CollectionView> CollectionView::create(const gfx::Rect& frame,
                                                       const CollectionViewFlowLayout& layout) {
    return std::shared_ptr<CollectionView>(new CollectionView(frame, layout));
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    // CollectionViewDelegate derives from ScrollViewDelegate, so the same object also gets the
    // scroll callbacks.
    delegate_ = delegate;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate));
}

// Adding a prefix per element means a cell and a header with the same identifier never share a
// queue.
std::string CollectionView::queueName(Element element, const std::string& identifier) {
    switch (element) {
        case Element::Cell:
            return "cell/" + identifier;
        case Element::Header:
            return elementKindSectionHeader + "/" + identifier;
        case Element::Footer:
            return elementKindSectionFooter + "/" + identifier;
    }
    return identifier;
}

// Data and layout

void CollectionView::reloadData() {
    // A reload asked for while layoutLoop_ is running a pass is left to the loop, which runs
    // loadLayout itself.
    if (layoutLoop_.deferReload())
        return;
    loadLayout();
    layoutVisibleElements();
}

void CollectionView::loadLayout() {
    // Holds a strong reference while data source and delegate callbacks run, because one of them
    // may drop the collection's last owner.
    auto keep = shared_from_this();
    recycleAll();
    sections_.clear();
    loaded_ = true;
    auto source = dataSource();
    if (!source) {
        setContentSize({frame().width(), 0});
        return;
    }
    auto delegate = this->delegate();
    CollectionViewDelegate defaults;
    // Without a delegate, a default-constructed base delegate answers, and it returns the flow
    // layout's own sizes.
    CollectionViewDelegate& sizes = delegate ? *delegate : defaults;

    // Negative counts from the data source are treated as zero.
    int sectionCount = std::max(0, source->numberOfSectionsInCollectionView(*this));
    std::vector<int> counts(sectionCount);
    for (int s = 0; s < sectionCount; ++s) {
        counts[s] = std::max(0, source->numberOfItemsInSection(*this, s));
    }
    double width = frame().width();
    const gfx::EdgeInsets& inset = layout_.sectionInset;
    double y = 0;
    sections_.resize(sectionCount);
    for (int s = 0; s < sectionCount; ++s) {
        Section& section = sections_[s];
        double headerHeight = sizes.referenceSizeForHeaderInSection(*this, layout_, s).height;
        // Headers and footers span the full width and ignore the section inset; a negative height
        // becomes 0, which also keeps them out of layoutPass.
        section.header = {0, y, width, std::max(0.0, headerHeight)};
        y += section.header.height();
        y += inset.top;
        double left = inset.left, right = width - inset.right;
        double x = left, lineHeight = 0;
        for (int i = 0; i < counts[s]; ++i) {
            gfx::Size size = sizes.sizeForItemAtIndexPath(*this, layout_, {s, i});
            // A new row starts when the item would pass the right inset. Example: width 320,
            // insets 10, items 100 wide, spacing 10: items land at x 10 and 120, then 230 + 100 >
            // 310, so the third item wraps. The x > left test puts an item wider than the row
            // alone on its own row, so it never leaves an empty row.
            if (x > left && x + size.width > right) {
                y += lineHeight + layout_.minimumLineSpacing;
                x = left;
                lineHeight = 0;
            }
            section.items.push_back({x, y, size.width, size.height});
            x += size.width + layout_.minimumInteritemSpacing;
            lineHeight = std::max(lineHeight, size.height);
        }
        // The row's tallest item sets its height; an empty section adds only its insets.
        y += lineHeight + inset.bottom;
        double footerHeight = sizes.referenceSizeForFooterInSection(*this, layout_, s).height;
        section.footer = {0, y, width, std::max(0.0, footerHeight)};
        y += section.footer.height();
    }
    setContentSize({width, y});
}

int CollectionView::numberOfItemsInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return static_cast<int>(sections_[section].items.size());
}

bool CollectionView::contains(const IndexPath& ip) const {
    return ip.section >= 0 && ip.section < numberOfSections() && ip.row >= 0 &&
           ip.row < numberOfItemsInSection(ip.section);
}

gfx::Rect CollectionView::frameForItemAtIndexPath(const IndexPath& ip) const {
    return contains(ip) ? sections_[ip.section].items[ip.row] : gfx::Rect{};
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The first layout with a data source loads everything, and reloadData already runs a pass, so
    // there is no second one.
    if (!loaded_ && dataSource()) {
        reloadData();
        return;
    }
    layoutVisibleElements();
}

void CollectionView::boundsDidChange() {
    ScrollView::boundsDidChange();
    layoutVisibleElements();
}

void CollectionView::contentOffsetDidChange() {
    layoutVisibleElements();
}

void CollectionView::layoutVisibleElements() {
    // Until the first reload, sections_ is empty and there is nothing to place.
    if (!loaded_)
        return;
    auto keep = shared_from_this();
    layoutLoop_.run([this] { loadLayout(); }, [this] { layoutPass(); });
}

void CollectionView::layoutPass() {
    gfx::Rect visible = bounds();
    // Headers and footers use item 0 and differ only by Element, so each key is unique per
    // section.
    std::map<Key, gfx::Rect> wanted;
    for (int s = 0; s < numberOfSections(); ++s) {
        const Section& section = sections_[s];
        // Elements with empty frames are skipped, so the data source is never asked for a
        // zero-height header.
        if (!section.header.isEmpty() && section.header.intersects(visible)) {
            wanted[{s, 0, Element::Header}] = section.header;
        }
        for (int i = 0; i < static_cast<int>(section.items.size()); ++i) {
            if (!section.items[i].isEmpty() && section.items[i].intersects(visible)) {
                wanted[{s, i, Element::Cell}] = section.items[i];
            }
        }
        if (!section.footer.isEmpty() && section.footer.intersects(visible)) {
            wanted[{s, 0, Element::Footer}] = section.footer;
        }
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        auto view = it->second;
        Element element = std::get<2>(it->first);
        // The entry is erased before recycle runs, so the iterator stays valid and visible_ no
        // longer lists the view.
        it = visible_.erase(it);
        recycle(element, view);
    }
    for (auto& [key, rect] : wanted) {
        auto found = visible_.find(key);
        std::shared_ptr<CollectionViewReusableView> view;
        if (found == visible_.end()) {
            view = makeElement(key);
            // makeElement calls the data source, which may reload; the pass then stops before
            // storing a view built for stale data.
            if (layoutLoop_.reloadPending())
                return;  // the data source reloaded: start again
            visible_[key] = view;
            insertSubview(view, 0);
        } else {
            view = found->second;
        }
        view->setFrame(rect);
    }
}

std::shared_ptr<CollectionViewReusableView> CollectionView::makeElement(const Key& key) {
    auto [section, item, element] = key;
    auto source = dataSource();
    std::shared_ptr<CollectionViewReusableView> view;
    if (source) {
        if (element == Element::Cell) {
            view = source->cellForItemAtIndexPath(*this, {section, item});
        } else {
            const std::string& kind =
                element == Element::Header ? elementKindSectionHeader : elementKindSectionFooter;
            view = source->viewForSupplementaryElementOfKind(*this, kind, {section, 0});
        }
    }
    // If the data source gives no view, a plain placeholder fills the slot so the layout stays
    // complete; only a missing cell is logged.
    if (!view) {
        if (element == Element::Cell) {
            foundation::logLine("CollectionView: no cell for section " + std::to_string(section) +
                                " item " + std::to_string(item));
            view = CollectionViewCell::create();
        } else {
            view = CollectionViewReusableView::create();
        }
    }
    return view;
}

void CollectionView::recycle(Element element,
                             const std::shared_ptr<CollectionViewReusableView>& view) {
    reuseQueue_.recycle(*this, view, queueName(element, view->reuseIdentifier()));
}

void CollectionView::recycleAll() {
    // Moving the views out first means visible_ is already empty while each recycle runs; clear()
    // resets the moved-from map to a known state.
    auto views = std::move(visible_);
    visible_.clear();
    for (auto& [key, view] : views)
        recycle(std::get<2>(key), view);
}

// Views on the screen

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(
    const IndexPath& ip) const {
    auto it = visible_.find({ip.section, ip.row, Element::Cell});
    if (it == visible_.end())
        return nullptr;
    return std::dynamic_pointer_cast<CollectionViewCell>(it->second);
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> paths;
    for (auto& [key, view] : visible_) {
        if (std::get<2>(key) == Element::Cell)
            paths.push_back({std::get<0>(key), std::get<1>(key)});
    }
    return paths;
}

std::shared_ptr<CollectionViewReusableView> CollectionView::supplementaryViewForElementKind(
    const std::string& kind, int section) const {
    // Any kind other than the header kind is treated as a footer.
    Element element = kind == elementKindSectionHeader ? Element::Header : Element::Footer;
    auto it = visible_.find({section, 0, element});
    return it == visible_.end() ? nullptr : it->second;
}

// Reuse

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const IndexPath&) {
    // When the queue has no free view and no prototype is registered, a bare cell with this
    // identifier is made and the miss is logged.
    return reuseQueue_.dequeueOrMake<CollectionViewCell>(
        queueName(Element::Cell, identifier), identifier, [&] {
            foundation::logLine("CollectionView: no prototype cell \"" + identifier + "\"");
            return CollectionViewCell::create(identifier);
        });
}

std::shared_ptr<CollectionViewReusableView> CollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& kind, const std::string& identifier, const IndexPath&) {
    Element element = kind == elementKindSectionHeader ? Element::Header : Element::Footer;
    return reuseQueue_.dequeueOrMake(queueName(element, identifier), identifier, [&] {
        foundation::logLine("CollectionView: no prototype " + kind + " \"" + identifier + "\"");
        return CollectionViewReusableView::create(identifier);
    });
}

void CollectionView::registerPrototype(const std::string& identifier, CellFactory factory) {
    reuseQueue_.registerPrototype(
        queueName(Element::Cell, identifier),
        [factory = std::move(factory)]() -> std::shared_ptr<CollectionViewReusableView> {
            // An empty factory yields null instead of throwing.
            return factory ? factory() : nullptr;
        });
}

void CollectionView::registerSupplementaryPrototype(const std::string& kind,
                                                    const std::string& identifier,
                                                    ViewFactory factory) {
    Element element = kind == elementKindSectionHeader ? Element::Header : Element::Footer;
    reuseQueue_.registerPrototype(queueName(element, identifier), std::move(factory));
}

// Simulation

bool CollectionView::simulateTapOnItem(const IndexPath& ip) {
    // A tap before the first load lays out first, so contains() sees the real sections.
    if (!loaded_)
        layoutIfNeeded();
    if (!contains(ip) || !isUserInteractionEnabled())
        return false;
    auto keep = shared_from_this();
    gfx::Rect item = frameForItemAtIndexPath(ip);
    double top = contentOffset().y, height = frame().height();
    // Only an item that is not wholly visible vertically is scrolled to. Its top goes to the top
    // edge, clamped to the scroll range: an item at y 900 with a maximum offset of 700 scrolls to
    // 700.
    if (item.minY() < top || item.maxY() > top + height) {
        double y = std::clamp(item.minY(), minimumContentOffset().y, maximumContentOffset().y);
        setContentOffset({contentOffset().x, y});
    }
    // The delegate is told only after the scroll, so it sees the item on screen.
    if (auto d = delegate())
        d->didSelectItemAtIndexPath(*this, ip);
    return true;
}

}  // namespace ui
