/*
 * Builds the two-row category menu from a JSON array and turns taps into level and id reports.
 * assignData splits each entry's "item" text into a title and an optional id for the first row,
 * and wires that row's taps to onLv1Item. onLv1Item either reports the entry's own id at level 0
 * and asks for one row's height, or fills the second row from the entry's "subitem" strings and
 * asks for both rows' height. In the second case the sub-entry ids are kept in row 2's handler,
 * which reports them at level 1. The parent applies the heights, so the rows are shown or hidden
 * by its clipping.
 */
#include "catalogue/GoodsListMenuView.h"

#include <vector>

namespace {

// A menu string of an entry; anything but a string reads as an empty title without an id.
std::string menuText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string entryText(const nlohmann::json& entry) {
    return entry.is_object() ? menuText(entry.value("item", nlohmann::json())) : std::string();
}

}  // namespace

GoodsListMenuView::GoodsListMenuView(const gfx::Rect& frame) : ui::View(frame) {}

// Callers go through create so the view is owned by a shared_ptr, which assignData and onLv1Item
// need for shared_from_this.
std::shared_ptr<GoodsListMenuView> GoodsListMenuView::create(const gfx::Rect& frame) {
    auto view = std::shared_ptr<GoodsListMenuView>(new GoodsListMenuView(frame));
    view->didInit();
    return view;
}

// Row 1 sits at y 0 and row 2 just below it at kLv1Height, so a clipped parent 32 high shows only
// row 1 and one 62 high shows both.
void GoodsListMenuView::didInit() {
    const double width = frame().width();
    auto lv1 = HMenuView::create({0, 0, width, kLv1Height});
    lv1->setBackgroundColor(gfx::Color::whiteColor());
    lv1->showInsp = true;
    lv1->showHLTitle = true;
    lv1->autoSelect = true;
    lv1->textFontSize = 15;
    addSubview(lv1);
    uiLv1Menu = lv1;

    auto lv2 = HMenuView::create({0, kLv1Height, width, kLv2Height});
    lv2->setBackgroundColor(gfx::Color::whiteColor());
    lv2->showInsp = false;
    lv2->showHLTitle = true;
    lv2->autoSelect = true;
    lv2->textFontSize = 13;
    addSubview(lv2);
    uiLv2Menu = lv2;
}

// Stretches each row still alive to the drawn width, keeping its origin and height.
void GoodsListMenuView::drawRect(const gfx::Rect& rect) {
    ui::View::drawRect(rect);
    for (const auto& weak : {uiLv1Menu, uiLv2Menu}) {
        if (auto row = weak.lock()) {
            gfx::Rect f = row->frame();
            f.size.width = rect.width();
            row->setFrame(f);
        }
    }
}

// With no colon find gives npos and substr keeps the whole text; for example "Movies:12" and
// "Movies" both give "Movies".
std::string GoodsListMenuView::readMenuTitle(const std::string& text) {
    return text.substr(0, text.find(':'));
}

// The id is the text between the first and second colon, or to the end: "A:7:x" and "A:7" give
// "7", "A:" gives an empty id rather than none, and "A" gives none.
std::optional<std::string> GoodsListMenuView::readMenuId(const std::string& text) {
    auto colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    auto next = text.find(':', colon + 1);
    return text.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
}

void GoodsListMenuView::assignData(const nlohmann::json& menu) {
    // A non-array menu counts as empty; titles and lv1Ids_ stay index-aligned with entries_, which
    // onLv1Item relies on.
    entries_ = menu.is_array() ? menu : nlohmann::json::array();
    lv1Ids_.clear();
    std::vector<std::string> titles;
    for (const auto& entry : entries_) {
        const std::string text = entryText(entry);
        titles.push_back(readMenuTitle(text));
        lv1Ids_.push_back(readMenuId(text));
    }
    auto lv1 = uiLv1Menu.lock();
    if (!lv1)
        return;
    // The row's handler holds a weak pointer so it does not keep this view alive.
    std::weak_ptr<GoodsListMenuView> weak =
        std::static_pointer_cast<GoodsListMenuView>(shared_from_this());
    lv1->itemHandle = [weak](int index) {
        if (auto menu = weak.lock())
            menu->onLv1Item(index);
    };
    lv1->assignData(titles);
}

void GoodsListMenuView::onLv1Item(int index) {
    // Out-of-range indexes are ignored, which keeps the lv1Ids_ lookup below in range.
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return;
    const auto& entry = entries_[static_cast<std::size_t>(index)];
    const nlohmann::json sub =
        entry.is_object() ? entry.value("subitem", nlohmann::json()) : nlohmann::json();

    // An entry without a non-empty "subitem" array is a leaf: its own id is reported at level 0
    // and the menu shrinks to one row.
    if (!sub.is_array() || sub.empty()) {
        // Row 2 keeps whatever it showed; the menu's clipping hides it at this height.
        if (itemHandle)
            itemHandle(0, lv1Ids_[static_cast<std::size_t>(index)]);
        if (heightHandle)
            heightHandle(kLv1Height);
        return;
    }

    std::vector<std::string> titles;
    std::vector<std::optional<std::string>> ids;
    for (const auto& item : sub) {
        // A non-string sub-entry becomes an empty title with no id, so titles and ids stay
        // aligned.
        const std::string text = menuText(item);
        titles.push_back(readMenuTitle(text));
        ids.push_back(readMenuId(text));
    }
    auto lv2 = uiLv2Menu.lock();
    if (lv2) {
        std::weak_ptr<GoodsListMenuView> weak =
            std::static_pointer_cast<GoodsListMenuView>(shared_from_this());
        // The ids are copied into the closure, so a later first-row tap installs a new list
        // instead of changing this one; sub-indexes outside it are dropped.
        lv2->itemHandle = [weak, ids](int subIndex) {
            auto menu = weak.lock();
            if (!menu || !menu->itemHandle || subIndex < 0 ||
                subIndex >= static_cast<int>(ids.size()))
                return;
            menu->itemHandle(1, ids[static_cast<std::size_t>(subIndex)]);
        };
        lv2->assignData(titles);
    }
    // 32 + 30 = 62 lets the clipped menu show row 2.
    if (heightHandle)
        heightHandle(kLv1Height + kLv2Height);
}
