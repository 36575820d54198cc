/*
 * Keeps the alerts on screen in one process-wide list of shared pointers, so a shown alert stays
 * alive after its creator lets go. show appends to the list, dismiss and a button tap remove from
 * it, and the last entry is the front alert. Alerts must come from create, because show, dismiss
 * and tapButton call shared_from_this.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>

namespace ui {

namespace {
std::vector<std::shared_ptr<AlertView>>& shown() {
    static std::vector<std::shared_ptr<AlertView>> list;
    return list;
}
}  // namespace

AlertView::AlertView(std::string title, std::string message)
    : title_(std::move(title)), message_(std::move(message)) {}

std::shared_ptr<AlertView> AlertView::create(const std::string& title, const std::string& message) {
    return std::shared_ptr<AlertView>(new AlertView(title, message));
}

void AlertView::addButton(const std::string& title, std::function<void()> block) {
    buttons_.push_back({title, std::move(block)});
}

void AlertView::show() {
    // Showing an alert twice adds no second entry.
    if (isVisible())
        return;
    shown().push_back(shared_from_this());
}

bool AlertView::isVisible() const {
    auto& list = shown();
    return std::any_of(list.begin(), list.end(), [this](auto& a) { return a.get() == this; });
}

void AlertView::dismiss() {
    // Holds the alert while it is erased from a list that may hold its last reference.
    auto keep = shared_from_this();
    auto& list = shown();
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
}

bool AlertView::tapButton(std::size_t index) {
    if (!isVisible() || index >= buttons_.size())
        return false;
    auto keep = shared_from_this();
    // The block is copied before dismiss, because dismiss can release the alert and its buttons_.
    auto block = buttons_[index].block;
    dismiss();
    if (block)
        block();
    return true;
}

// When several buttons share a title, the first match wins.
bool AlertView::tapButton(const std::string& title) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].title == title)
            return tapButton(i);
    }
    return false;
}

std::vector<std::shared_ptr<AlertView>> AlertView::shownAlerts() {
    return shown();
}

void AlertView::dismissAll() {
    shown().clear();
}

}  // namespace ui
