/*
 * Builds a printable, numbered outline of what the window shows, and resolves a user's "#N" or
 * text back to one outline item. `of` writes a header from the visible controller, then walks the
 * view tree from the front-most full-screen subview. `walk` dispatches each view by type to the
 * specialised builders for lists, carousels, maps, seat grids and tab bars, and it recurses into
 * the rest. Each builder appends Items to `items_` with a depth and, for things that can be acted
 * on, a number from `nextNumber_`. `collectingRow_` redirects label texts into the row being
 * built. The shared progress overlay and the shown alerts come last. `text` prints the items, and
 * `find` and `numbered` look them up.
 */
#include "sim/ScreenOutline.h"

#include <algorithm>
#include <cstdio>
#include <typeinfo>
#include <unordered_set>

#include "platform/services/map/MapView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PagingCarousel.h"
#include "platform/ui/PlaceGrid.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace sim {

namespace {

// Printed texts stay on one line.
std::string oneLine(const std::string& text) {
    // A newline becomes the two characters backslash and n, and carriage returns are dropped, so
    // "a\r\nb" prints as a\nb.
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

std::string inQuotes(const std::string& text) {
    return "\"" + oneLine(text) + "\"";
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é" (two bytes) counts as
// one.
std::size_t codePoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A secure field shows a dot per character, never the text.
std::string masked(const std::string& text) {
    // One dot per code point, not per byte: "pé" gives two dots.
    std::string dots;
    for (std::size_t i = 0; i < codePoints(text); ++i)
        dots += "•";
    return dots;
}

// For example, tag(3, "button") gives "[#3 button]".
std::string tag(int number, const std::string& what) {
    return "[#" + std::to_string(number) + " " + what + "]";
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (auto& t : texts) {
        if (!out.empty())
            out += " | ";
        out += oneLine(t);
    }
    return out;
}

// Only the view's own flags are checked. A hidden parent is covered because walk returns before
// reaching its children.
bool isShownHere(const ui::View& view) {
    return !view.isHidden() && view.alpha() > 0.01;
}

// Kinds that win outright in find when their name matches exactly; the excluded kinds are
// display-only.
bool isControlKind(ScreenOutline::Kind kind) {
    return kind != ScreenOutline::Kind::Text && kind != ScreenOutline::Kind::List &&
           kind != ScreenOutline::Kind::Web && kind != ScreenOutline::Kind::Overlay &&
           kind != ScreenOutline::Kind::Alert;
}

// With several sections, section 1 row 4 reads "1.4"; with one section it reads "4".
std::string rowName(const ui::IndexPath& path, bool twoLevels) {
    return twoLevels ? std::to_string(path.section) + "." + std::to_string(path.row)
                     : std::to_string(path.row);
}

// A thin coloured bar along a button's lower edge marks the chosen one of a row of tabs.
bool isUnderlined(const ui::Button& button) {
    auto parent = button.superview();
    if (!parent)
        return false;
    const gfx::Rect& b = button.frame();
    for (auto& sibling : parent->subviews()) {
        const ui::View& v = *sibling;
        // Only views whose exact type is plain ui::View, shown and with a background at least 10%
        // opaque, can be the bar; subclasses such as labels never count.
        if (typeid(v) != typeid(ui::View) || !isShownHere(v) || v.backgroundColor().alpha < 0.1)
            continue;
        const gfx::Rect& f = v.frame();
        // The bar must be at most 4 high and start between 4 above and 2 below the button's
        // bottom. For a button ending at y=40, a 2-high bar at y=38 passes.
        if (f.height() <= 0 || f.height() > 4 || f.minY() < b.maxY() - 4 || f.minY() > b.maxY() + 2)
            continue;
        double overlap = std::min(f.maxX(), b.maxX()) - std::max(f.minX(), b.minX());
        // The overlap must cover half of both widths, so a line spanning a whole row under several
        // buttons marks none of them.
        if (overlap >= b.width() / 2 && overlap >= f.width() / 2)
            return true;
    }
    return false;
}

// The content must be more than half a point wider than the view, and scrolling must be enabled.
bool scrollsSideways(const ui::View& view) {
    auto* scroll = dynamic_cast<const ui::ScrollView*>(&view);
    return scroll && scroll->isScrollEnabled() &&
           scroll->contentSize().width > scroll->bounds().width() + 0.5;
}

std::string coordinateText(double latitude, double longitude) {
    char text[64];
    std::snprintf(text, sizeof text, "%.5f, %.5f", latitude, longitude);
    return text;
}

}  // namespace

// With no window the outline still lists the overlay and alerts, since they are not part of any
// window's subviews.
ScreenOutline ScreenOutline::of(const std::shared_ptr<ui::Window>& window) {
    ScreenOutline outline;
    if (!window) {
        outline.header_ = "== (no window) ==";
        outline.addOverlayAndAlerts();
        return outline;
    }
    // The title comes from the first controller, walking up from the visible one, that has a title
    // or a tab title.
    auto vc = window->visibleViewController();
    // A tab's screen often has no title of its own: its tab's title names it.
    for (auto c = vc; c && outline.title_.empty(); c = c->parentViewController())
        outline.title_ = c->title().empty() ? c->tabBarItem().title : c->title();
    outline.header_ = "== " + (outline.title_.empty() ? std::string("(untitled)") : outline.title_);
    if (vc)
        outline.header_ += " · " + vc->className();
    auto nav = vc ? vc->navigationController() : nullptr;
    if (nav && nav->viewControllers().size() > 1)
        outline.header_ += " · back";
    outline.header_ += " ==";

    // What is presented lies above the root's view; the front-most full-screen view hides the
    // rest.
    const auto& subviews = window->subviews();
    // Searches from the front-most subview for one that is shown and covers the whole window
    // bounds; everything behind it is skipped. If none qualifies, start stays 0 and every subview
    // is walked.
    std::size_t start = 0;
    for (std::size_t i = subviews.size(); i-- > 0;) {
        auto& v = *subviews[i];
        if (isShownHere(v) && v.frame().contains(window->bounds().origin) &&
            v.frame().intersection(window->bounds()) == window->bounds()) {
            start = i;
            break;
        }
    }
    for (std::size_t i = start; i < subviews.size(); ++i)
        outline.walk(subviews[i], window->bounds(), 0);
    outline.addOverlayAndAlerts();
    return outline;
}

// A web page: its address, then the lines of its text in view (pictures by their alternative
// text), each tapped where it lies.
void ScreenOutline::addWebPage(const std::shared_ptr<ui::WebView>& web, const gfx::Rect& visible,
                               int depth) {
    // `page` is an index, not a reference, because each add may grow items_ and move its elements;
    // the "more lines" suffix is written through items_[page].
    constexpr std::size_t kMaxLines = 12;
    std::size_t page = items_.size();
    auto request = web->request();
    auto& item = add(Kind::Web, web, depth, false);
    item.text = request ? request->url : std::string();
    item.line = "web page: " + (item.text.empty() ? std::string("(blank)") : item.text);
    if (web->isLoading())
        item.line += " (loading)";
    std::size_t shown = 0, more = 0;
    for (auto& line : web->textLines()) {
        // Line rectangles are in the web view's coordinates. They are converted to window
        // coordinates, and lines outside the visible part are skipped.
        if (!web->convertRect(line.rect, nullptr).intersects(visible))
            continue;
        if (shown++ == kMaxLines) {
            ++more;
            continue;
        }
        auto& text = add(Kind::Text, web, depth + 1, false);
        text.text = line.text;
        text.area = line.rect;
        if (!line.text.empty())
            text.names.push_back(line.text);
        text.line = line.picture ? "picture" + (line.text.empty() ? "" : " " + inQuotes(line.text))
                                 : inQuotes(line.text);
    }
    if (more > 0)
        items_[page].line += " (" + std::to_string(more) + " more lines)";
}

// Numbers are handed out in the order items are added, so the numbering follows the walk. The
// returned reference is good only until the next add, because push_back may reallocate.
ScreenOutline::Item& ScreenOutline::add(Kind kind, const std::shared_ptr<ui::View>& view, int depth,
                                        bool numbered) {
    Item item;
    item.kind = kind;
    item.view = view;
    item.depth = depth;
    if (numbered)
        item.number = nextNumber_++;
    items_.push_back(std::move(item));
    return items_.back();
}

// The dispatch order matters. Tab bars, lists, carousels, maps and seat grids are handled by their
// builders and never reach the generic recursion below, so their cells are not walked twice.
void ScreenOutline::walk(const std::shared_ptr<ui::View>& view, const gfx::Rect& clip, int depth) {
    if (!view || !isShownHere(*view))
        return;
    gfx::Rect rect = view->convertRect(view->bounds(), nullptr);
    // Off-screen controls add nothing, but an off-screen plain view still recurses, because its
    // children can lie inside the clip.
    bool onScreen = !rect.isEmpty() && rect.intersects(clip);

    if (auto bar = std::dynamic_pointer_cast<ui::TabBar>(view)) {
        if (onScreen)
            addTabBar(bar, depth);
        return;
    }
    if (std::dynamic_pointer_cast<ui::TableView>(view)) {
        if (onScreen)
            walkTable(view, clip, depth);
        return;
    }
    if (std::dynamic_pointer_cast<ui::CollectionView>(view)) {
        if (onScreen)
            walkCollection(view, clip, depth);
        return;
    }
    // walkCarousel checks its own visibility and returns true even when off-screen, so a
    // carousel's pages are never walked as plain views.
    if (walkCarousel(view, clip, depth))
        return;
    if (onScreen && walkMap(view, depth))
        return;
    if (onScreen && walkSeats(view, clip, depth))
        return;
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
        if (!onScreen)
            return;
        auto& item = add(Kind::Button, view, depth, true);
        item.text = button->currentTitle();
        std::string shown = inQuotes(item.text);
        if (item.text.empty()) {
            auto image =
                button->currentImage() ? button->currentImage() : button->currentBackgroundImage();
            std::string name = image ? image->name() : std::string();
            shown = name.empty() ? "(no title)" : "(image " + name + ")";
            if (!name.empty())
                item.names.push_back(name);
        } else {
            item.names.push_back(item.text);
        }
        item.line = tag(item.number, "button") + " " + shown;
        if (!button->isEnabled())
            item.line += " (disabled)";
        if (button->isSelected())
            item.line += " (selected)";
        if (isUnderlined(*button))
            item.line += " (underlined)";
        return;
    }
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(view)) {
        if (!onScreen)
            return;
        auto& item = add(Kind::Field, view, depth, true);
        item.text = field->isSecureTextEntry() ? masked(field->text()) : field->text();
        if (!field->placeholder().empty())
            item.names.push_back(field->placeholder());
        if (!field->isSecureTextEntry() && !field->text().empty())
            item.names.push_back(field->text());
        item.line = tag(item.number, "field") + " " +
                    (field->placeholder().empty() ? "" : inQuotes(field->placeholder()) + ": ") +
                    (item.text.empty() ? "(empty)" : inQuotes(item.text));
        if (field->isEditing())
            item.line += " (editing)";
        if (!field->isEnabled())
            item.line += " (disabled)";
        return;
    }
    if (auto area = std::dynamic_pointer_cast<ui::TextView>(view)) {
        if (!onScreen)
            return;
        auto& item = add(Kind::TextArea, view, depth, true);
        item.text = area->text();
        if (!area->placeholder().empty())
            item.names.push_back(area->placeholder());
        if (!area->text().empty())
            item.names.push_back(area->text());
        item.line = tag(item.number, "text") + " " +
                    (area->placeholder().empty() ? "" : inQuotes(area->placeholder()) + ": ") +
                    (item.text.empty() ? "(empty)" : inQuotes(item.text));
        if (area->isFirstResponder())
            item.line += " (editing)";
        return;
    }
    if (auto toggle = std::dynamic_pointer_cast<ui::Switch>(view)) {
        if (!onScreen)
            return;
        auto& item = add(Kind::Switch, view, depth, true);
        item.text = toggle->isOn() ? "on" : "off";
        item.line = tag(item.number, "switch") + " " + item.text;
        return;
    }
    if (auto web = std::dynamic_pointer_cast<ui::WebView>(view)) {
        if (onScreen)
            addWebPage(web, rect.intersection(clip), depth);
        return;
    }
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) {
        if (!onScreen || label->text().empty())
            return;
        // Inside a row, a label's text joins the row's names and line instead of becoming its own
        // item.
        if (collectingRow_) {
            auto& row = items_[*collectingRow_];
            row.names.push_back(label->text());
            return;
        }
        auto& item = add(Kind::Text, view, depth, false);
        item.text = label->text();
        item.names.push_back(item.text);
        item.line = inQuotes(item.text);
        return;
    }

    // Any interactive view with at least one gesture recognizer becomes a numbered item, and its
    // children are indented beneath it.
    bool tappable = view->isUserInteractionEnabled() && !view->gestureRecognizers().empty();
    int childDepth = depth;
    if (tappable && onScreen) {
        auto image = std::dynamic_pointer_cast<ui::ImageView>(view);
        auto& item = add(image ? Kind::Image : Kind::Tappable, view, depth, true);
        std::string name = image && image->image() ? image->image()->name() : std::string();
        if (!name.empty())
            item.names.push_back(name);
        item.line = tag(item.number, image ? "image" : "tappable") +
                    (name.empty() ? std::string() : " " + name);
        childDepth = depth + 1;
    }

    if (onScreen && std::dynamic_pointer_cast<ui::NavigationBar>(view)) {
        add(Kind::Text, view, depth, false).line = "navigation bar:";
        childDepth = depth + 1;
    }
    // The sideways item sits between the view and its children, so the children move one level
    // further in.
    if (onScreen && scrollsSideways(*view)) {
        addSideways(view, childDepth);
        childDepth += 1;
    }

    // Children of clipping views and scroll views are kept only within the intersection; when
    // nothing is left, the subtree is skipped.
    gfx::Rect childClip = clip;
    if (view->clipsToBounds() || std::dynamic_pointer_cast<ui::ScrollView>(view)) {
        childClip = clip.intersection(rect);
        if (childClip.isEmpty())
            return;
    }
    for (auto& child : view->subviews())
        walk(child, childClip, childDepth);
}

// Counts all rows in every section, not just the visible ones. The 0.5 tolerance on the offsets
// keeps rounding from reporting more above or below.
void ScreenOutline::walkTable(const std::shared_ptr<ui::View>& view, const gfx::Rect& clip,
                              int depth) {
    auto table = std::static_pointer_cast<ui::TableView>(view);
    int rows = 0;
    for (int s = 0; s < table->numberOfSections(); ++s)
        rows += table->numberOfRowsInSection(s);
    auto& item = add(Kind::List, view, depth, true);
    item.line = tag(item.number, "list") + " " + std::to_string(rows) + " rows";
    if (auto refresh = table->refreshControl(); refresh && refresh->isRefreshing())
        item.line += " (refreshing)";
    // Rows beyond the screen, or under a bar laid over the list, are reached by scrolling.
    if (table->contentOffset().y > table->minimumContentOffset().y + 0.5)
        item.line += " · more above";
    if (table->contentOffset().y < table->maximumContentOffset().y - 0.5)
        item.line += " · more below";
    gfx::Rect inner = clip.intersection(view->convertRect(view->bounds(), nullptr));
    bool twoLevels = table->numberOfSections() > 1;
    // One cursor runs over the sorted visible paths, advancing only while its section equals s, so
    // each section's rows come right after that section's header.
    auto paths = table->indexPathsForVisibleRows();
    std::sort(paths.begin(), paths.end());
    auto next = paths.begin();
    for (int s = 0; s < table->numberOfSections(); ++s) {
        walk(table->headerViewForSection(s), inner, depth + 1);
        for (; next != paths.end() && next->section == s; ++next)
            addRow(view, table->cellForRowAtIndexPath(*next), *next, inner, depth + 1, twoLevels);
    }
    // Other subviews of the table, such as backgrounds or empty-state views, are walked after the
    // rows.
    walkOwnSubviews(view, inner, depth + 1);
}

// Works like walkTable, but with items, header and footer supplementary views, and no scroll
// hints.
void ScreenOutline::walkCollection(const std::shared_ptr<ui::View>& view, const gfx::Rect& clip,
                                   int depth) {
    auto collection = std::static_pointer_cast<ui::CollectionView>(view);
    int count = 0;
    for (int s = 0; s < collection->numberOfSections(); ++s)
        count += collection->numberOfItemsInSection(s);
    auto& item = add(Kind::List, view, depth, true);
    item.line = tag(item.number, "list") + " " + std::to_string(count) + " items";
    gfx::Rect inner = clip.intersection(view->convertRect(view->bounds(), nullptr));
    auto paths = collection->indexPathsForVisibleItems();
    std::sort(paths.begin(), paths.end());
    bool twoLevels = collection->numberOfSections() > 1;
    auto next = paths.begin();
    for (int s = 0; s < collection->numberOfSections(); ++s) {
        walk(collection->supplementaryViewForElementKind(
                 ui::CollectionView::elementKindSectionHeader, s),
             inner, depth + 1);
        for (; next != paths.end() && next->section == s; ++next)
            addRow(view, collection->cellForItemAtIndexPath(*next), *next, inner, depth + 1,
                   twoLevels);
        walk(collection->supplementaryViewForElementKind(
                 ui::CollectionView::elementKindSectionFooter, s),
             inner, depth + 1);
    }
    walkOwnSubviews(view, inner, depth + 1);
}

void ScreenOutline::walkOwnSubviews(const std::shared_ptr<ui::View>& list, const gfx::Rect& clip,
                                    int depth) {
    // Table section headers were already walked by walkTable; this set keeps them from appearing
    // twice. Collection headers and footers are skipped by their type instead.
    std::unordered_set<const ui::View*> headers;
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(list)) {
        for (int s = 0; s < table->numberOfSections(); ++s)
            headers.insert(table->headerViewForSection(s).get());
    }
    for (auto& child : list->subviews()) {
        if (std::dynamic_pointer_cast<ui::TableViewCell>(child) ||
            std::dynamic_pointer_cast<ui::CollectionViewReusableView>(child) ||
            std::dynamic_pointer_cast<ui::RefreshControl>(child) || headers.count(child.get()))
            continue;
        walk(child, clip, depth);
    }
}

// A PagingCarousel is checked first; the looping Carousel cast is tried only when that fails. Only
// the middle view is walked.
bool ScreenOutline::walkCarousel(const std::shared_ptr<ui::View>& view, const gfx::Rect& clip,
                                 int depth) {
    auto paging = std::dynamic_pointer_cast<ui::PagingCarousel>(view);
    auto looping = paging ? nullptr : std::dynamic_pointer_cast<ui::Carousel>(view);
    if (!paging && !looping)
        return false;
    gfx::Rect rect = view->convertRect(view->bounds(), nullptr);
    if (rect.isEmpty() || !rect.intersects(clip))
        return true;
    auto& item = add(Kind::Carousel, view, depth, true);
    int number = item.number;
    std::shared_ptr<ui::View> middle;
    if (paging) {
        auto page = paging->currentPageView();
        // currentPage is zero-based, so page 0 of 5 prints as "page 1 of 5".
        item.line = tag(number, "carousel") + " page " + std::to_string(paging->currentPage() + 1) +
                    " of " + std::to_string(paging->numberOfPages());
        auto image = page ? page->imageView()->image() : nullptr;
        if (image && !image->name().empty()) {
            item.line += " (image " + image->name() + ")";
            item.names.push_back(image->name());
        }
        middle = page;
    } else {
        item.line = tag(number, "carousel") + " " + std::to_string(looping->numberOfItems()) +
                    " items, index " + std::to_string(looping->currentItemIndex()) +
                    " in the middle";
        middle = looping->itemViewAtIndex(looping->currentItemIndex());
    }
    // What the carousel shows in its middle; the rest is reached by swiping.
    gfx::Rect inner = view->clipsToBounds() ? clip.intersection(rect) : clip;
    walk(middle, inner, depth + 1);
    return true;
}

// The map is numbered, and each shown marker inside the map's bounds becomes an unnumbered line.
// Its `list` points at the map.
bool ScreenOutline::walkMap(const std::shared_ptr<ui::View>& view, int depth) {
    auto map = std::dynamic_pointer_cast<services::map::MapView>(view);
    if (!map)
        return false;
    auto& item = add(Kind::Map, view, depth, true);
    char zoom[16];
    // %g drops trailing zeros: zoom 12.0 prints "12", and 12.5 prints "12.5".
    std::snprintf(zoom, sizeof zoom, "%g", map->zoomLevel());
    item.line =
        tag(item.number, "map") + " centre " +
        coordinateText(map->centerCoordinate().latitude, map->centerCoordinate().longitude) +
        " · zoom " + zoom;
    for (auto& annotation : map->annotations()) {
        auto marker = annotation ? map->markerFor(*annotation) : nullptr;
        if (!marker || !isShownHere(*marker) || !marker->frame().intersects(map->bounds()))
            continue;
        auto& m = add(Kind::Text, marker, depth + 1, false);
        m.list = view;
        m.text = annotation->title;
        m.names.push_back(annotation->title);
        m.line = "marker " + inQuotes(annotation->title) + " at " +
                 coordinateText(annotation->coordinate.latitude, annotation->coordinate.longitude);
    }
    return true;
}

// One line per row of places: "_" a gap, the place's number when free, "N*" picked, "Nx" taken.
// A screenful of rows, and of places in a row, is shown; the rest is counted.
bool ScreenOutline::walkSeats(const std::shared_ptr<ui::View>& view, const gfx::Rect& clip,
                              int depth) {
    // Counts include every place of every row, even rows past the 30 shown. The row number comes
    // from the first non-gap place, even one past the 50 places shown.
    auto grid = std::dynamic_pointer_cast<ui::PlaceGrid>(view);
    if (!grid)
        return false;
    constexpr std::size_t kRowsShown = 30;
    constexpr std::size_t kPlacesShown = 50;
    using Place = ui::PlaceGrid::Place;
    using State = ui::PlaceGrid::State;
    std::size_t counts[4] = {0, 0, 0, 0};
    std::size_t rowCount = 0;
    std::vector<std::string> lines;
    grid->visitPlaceRows([&](const std::vector<Place>& row) {
        for (auto& p : row)
            counts[static_cast<int>(p.state)] += 1;
        if (rowCount++ >= kRowsShown)
            return true;
        std::string line;
        int rowNumber = 0;
        // For example, a row [gap, 3 free, 4 picked, 5 taken] in row 7 prints "row 7: _ 3 4* 5x";
        // a row of only gaps prints as "aisle".
        for (std::size_t i = 0; i < row.size(); ++i) {
            const Place& p = row[i];
            if (!rowNumber && p.state != State::Gap)
                rowNumber = p.row;
            if (i >= kPlacesShown)
                continue;
            if (!line.empty())
                line += ' ';
            if (p.state == State::Gap) {
                line += '_';
                continue;
            }
            line += std::to_string(p.number);
            if (p.state == State::Picked)
                line += '*';
            else if (p.state == State::Taken)
                line += 'x';
        }
        if (row.size() > kPlacesShown)
            line += " … " + std::to_string(row.size() - kPlacesShown) + " more seats";
        lines.push_back((rowNumber ? "row " + std::to_string(rowNumber) : std::string("aisle")) +
                        ": " + line);
        return true;
    });
    if (rowCount > kRowsShown)
        lines.push_back("… " + std::to_string(rowCount - kRowsShown) + " more rows");
    // The summary is added after the visit so that the counts are complete. When the grid has no
    // rows, it reads "(none)".
    auto& item = add(Kind::Seats, view, depth, true);
    item.line =
        tag(item.number, "seats") + " " +
        (rowCount == 0 ? std::string("(none)")
                       : std::to_string(counts[static_cast<int>(State::Free)]) + " free, " +
                             std::to_string(counts[static_cast<int>(State::Picked)]) + " picked, " +
                             std::to_string(counts[static_cast<int>(State::Taken)]) +
                             " sold (N free, N* picked, Nx sold, _ gap; seat ROW N picks)");
    // The caption and whatever else the map shows, then its rows.
    for (auto& child : view->subviews())
        walk(child, clip, depth + 1);
    for (auto& line : lines) {
        auto& row = add(Kind::Text, view, depth + 1, false);
        row.line = line;
    }
    return true;
}

// Arrows show which way more content lies, with the same 0.5 tolerance as the list hints.
void ScreenOutline::addSideways(const std::shared_ptr<ui::View>& view, int depth) {
    auto scroll = std::static_pointer_cast<ui::ScrollView>(view);
    auto& item = add(Kind::Sideways, view, depth, true);
    double x = scroll->contentOffset().x;
    item.line = tag(item.number, "sideways");
    if (x > scroll->minimumContentOffset().x + 0.5)
        item.line += " ← more";
    if (x < scroll->maximumContentOffset().x - 0.5)
        item.line += " more →";
}

// `index` is kept because walking the cell's children adds items and may move the row. The
// previous collectingRow_ is restored afterwards, so a list nested in a cell collects into its own
// rows.
void ScreenOutline::addRow(const std::shared_ptr<ui::View>& list,
                           const std::shared_ptr<ui::View>& cell, const ui::IndexPath& path,
                           const gfx::Rect& clip, int depth, bool twoLevels) {
    if (!cell || !isShownHere(*cell))
        return;
    std::size_t index = items_.size();
    auto& row = add(Kind::Row, cell, depth, true);
    row.list = list;
    row.row = path;
    int number = row.number;

    // The row's texts gather into its line; its controls follow it, one level in.
    auto outer = collectingRow_;
    collectingRow_ = index;
    for (auto& child : cell->subviews())
        walk(child, clip, depth + 1);
    collectingRow_ = outer;

    // The row's line is its label texts joined by " | ". For example, labels "Tea" and "3 yuan"
    // give "[#5 row 2] Tea | 3 yuan".
    auto& done = items_[index];
    done.text = joined(done.names);
    done.line = tag(number, "row " + rowName(path, twoLevels)) +
                (done.text.empty() ? std::string() : " " + done.text);
}

// Each visible tab gets its own number and names, but earlier tabs keep an empty line, and text()
// skips those.
void ScreenOutline::addTabBar(const std::shared_ptr<ui::View>& bar, int depth) {
    auto tabs = std::dynamic_pointer_cast<ui::TabBar>(bar);
    std::string line = "tabs:";
    for (auto& button : tabs->buttons()) {
        if (!button || button->isHidden())
            continue;
        auto& item = add(Kind::Tab, button, depth, true);
        item.text = button->currentTitle();
        item.names.push_back(item.text);
        line += " " + tag(item.number, (button->isSelected() ? "*" : "") + item.text);
    }
    // One printed line for the whole bar, on its last tab.
    if (!items_.empty() && items_.back().kind == Kind::Tab)
        items_.back().line = line;
}

// These items have no view and sit at depths 0 and 1 whatever the window holds. An alert's button
// list is printed on its last button, so an alert without buttons prints only its title line.
void ScreenOutline::addOverlayAndAlerts() {
    auto& overlay = ui::ProgressOverlay::shared();
    if (overlay.isVisible()) {
        auto& item = add(Kind::Overlay, nullptr, 0, false);
        item.text = overlay.text();
        item.names.push_back(item.text);
        const char* kind = overlay.kind() == ui::ProgressOverlay::Kind::Status    ? "status"
                           : overlay.kind() == ui::ProgressOverlay::Kind::Success ? "success"
                                                                                  : "info";
        item.line = std::string("overlay ") + kind + ": " + inQuotes(item.text);
        if (overlay.blocksTouches())
            item.line += " (touches blocked)";
    }
    for (auto& alert : ui::AlertView::shownAlerts()) {
        auto& head = add(Kind::Alert, nullptr, 0, false);
        head.alert = alert;
        head.text = alert->title();
        head.names = {alert->title(), alert->message()};
        head.line = "alert: " + inQuotes(alert->title()) + " " + inQuotes(alert->message());
        std::string buttons = "  buttons:";
        for (std::size_t i = 0; i < alert->buttons().size(); ++i) {
            auto& b = add(Kind::AlertButton, nullptr, 1, true);
            b.alert = alert;
            b.alertButton = i;
            b.text = alert->buttons()[i].title;
            b.names.push_back(b.text);
            buttons += " " + tag(b.number, b.text);
        }
        if (!alert->buttons().empty())
            items_.back().line = buttons;
    }
}

// Indentation is 2 + 2·depth spaces: a depth-1 item gets 4. Items with an empty line are left out.
std::string ScreenOutline::text() const {
    std::string out = header_ + "\n";
    for (auto& item : items_) {
        if (item.line.empty())
            continue;
        out += std::string(2 + 2 * item.depth, ' ') + item.line + "\n";
    }
    return out;
}

// A linear search over the items in the order they were added.
const ScreenOutline::Item* ScreenOutline::numbered(int number) const {
    for (auto& item : items_) {
        if (item.number == number)
            return &item;
    }
    return nullptr;
}

const ScreenOutline::Item* ScreenOutline::first(std::initializer_list<Kind> kinds) const {
    for (auto& item : items_) {
        if (std::find(kinds.begin(), kinds.end(), item.kind) != kinds.end())
            return &item;
    }
    return nullptr;
}

// "#12" parses with 2 of 2 characters used and goes to numbered. "#12a" (trailing text) and "#x"
// (the throw is caught) fall through to the name search.
const ScreenOutline::Item* ScreenOutline::find(const std::string& target,
                                               std::string& error) const {
    if (target.size() > 1 && target[0] == '#') {
        try {
            std::size_t used = 0;
            int n = std::stoi(target.substr(1), &used);
            if (used == target.size() - 1) {
                if (auto item = numbered(n))
                    return item;
                error = "no " + target + " on this screen";
                return nullptr;
            }
        } catch (const std::exception&) {
        }
    }
    // A shown alert takes every touch: only its buttons can be named.
    bool alertShown = std::any_of(items_.begin(), items_.end(),
                                  [](const Item& i) { return i.kind == Kind::AlertButton; });
    // While an alert is shown, only alert buttons are candidates. Otherwise alert and overlay
    // items are excluded.
    auto candidate = [&](const Item& item) {
        return alertShown ? item.kind == Kind::AlertButton
                          : item.kind != Kind::Alert && item.kind != Kind::Overlay &&
                                item.kind != Kind::AlertButton;
    };

    // On an exact name match, a control is returned at once. Display text is kept only as a
    // fallback, so a button named "OK" beats a label reading "OK".
    const Item* exactText = nullptr;
    for (auto& item : items_) {
        if (!candidate(item))
            continue;
        if (std::find(item.names.begin(), item.names.end(), target) == item.names.end())
            continue;
        if (isControlKind(item.kind))
            return &item;
        if (!exactText)
            exactText = &item;
    }
    if (exactText)
        return exactText;

    // Substring matching wins only when exactly one item fits. With several, the error lists their
    // numbers, or their quoted text for unnumbered items.
    std::vector<const Item*> partial;
    for (auto& item : items_) {
        if (!candidate(item))
            continue;
        for (auto& name : item.names) {
            if (name.find(target) != std::string::npos) {
                partial.push_back(&item);
                break;
            }
        }
    }
    if (partial.size() == 1)
        return partial.front();
    if (partial.empty()) {
        error = alertShown ? "an alert is showing; tap one of its buttons"
                           : "nothing on this screen reads \"" + target + "\"";
        return nullptr;
    }
    error = "\"" + target + "\" fits " + std::to_string(partial.size()) + " things:";
    for (auto* item : partial) {
        if (item->number)
            error += " #" + std::to_string(item->number);
        else
            error += " " + inQuotes(item->text);
    }
    error += "; name one by its number";
    return nullptr;
}

}  // namespace sim
