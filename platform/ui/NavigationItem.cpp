/*
 * Each setter stores its value, then calls changed(), which runs the change handler only when one
 * is set, so a holder can redraw after any title or button change.
 */
#include "platform/ui/NavigationItem.h"

#include <utility>

namespace ui {

void NavigationItem::setTitle(const std::string& title) {
    title_ = title;
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    left_ = std::move(item);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    right_ = std::move(item);
    changed();
}

void NavigationItem::changed() const {
    if (changeHandler)
        changeHandler();
}

}  // namespace ui
