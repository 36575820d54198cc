/*
 * Walks a view tree depth first, testing each view before its subviews, and collects the views a
 * predicate accepts. The text, placeholder and visibility helpers build on that walk. withText
 * passes textOf and placeholderOf to all as its predicate. isShown climbs the superview chain
 * instead of walking down the tree.
 */
#include "tests/harness/ViewSearch.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace testsupport {

namespace {
// Preorder: results list a parent ahead of its descendants and siblings in subview order.
void collect(const std::shared_ptr<ui::View>& view, const ViewSearch::Predicate& match,
             std::vector<std::shared_ptr<ui::View>>& found) {
    // A null root or child adds nothing instead of failing.
    if (!view)
        return;
    if (match(view))
        found.push_back(view);
    // A copy: a predicate must not be able to disturb the walk.
    auto children = view->subviews();
    for (auto& child : children)
        collect(child, match, found);
}
}  // namespace

std::vector<std::shared_ptr<ui::View>> ViewSearch::all(const std::shared_ptr<ui::View>& root,
                                                       const Predicate& match) {
    std::vector<std::shared_ptr<ui::View>> found;
    collect(root, match, found);
    return found;
}

std::string ViewSearch::textOf(const ui::View& view) {
    // The casts are tried in this order and the first match wins; a view of none of these types
    // gives an empty string.
    if (auto label = dynamic_cast<const ui::Label*>(&view))
        return label->text();
    if (auto button = dynamic_cast<const ui::Button*>(&view))
        return button->currentTitle();
    if (auto field = dynamic_cast<const ui::TextField*>(&view))
        return field->text();
    if (auto textView = dynamic_cast<const ui::TextView*>(&view))
        return textView->text();
    return {};
}

std::string ViewSearch::placeholderOf(const ui::View& view) {
    if (auto field = dynamic_cast<const ui::TextField*>(&view))
        return field->placeholder();
    if (auto textView = dynamic_cast<const ui::TextView*>(&view))
        return textView->placeholder();
    return {};
}

std::vector<std::shared_ptr<ui::View>> ViewSearch::withText(const std::shared_ptr<ui::View>& root,
                                                            const std::string& text) {
    return all(root, [&text](const std::shared_ptr<ui::View>& v) {
        // With an empty text, only views whose shown text is empty match. The guard stops a field
        // that has text but no placeholder from matching through its empty placeholder.
        return textOf(*v) == text || (!text.empty() && placeholderOf(*v) == text);
    });
}

bool ViewSearch::isShown(const ui::View& view) {
    // Climbs from the view through each superview until there is none. One hidden ancestor, or one
    // with alpha at or below zero, makes the view count as not shown.
    for (const ui::View* v = &view; v; v = v->superview().get()) {
        if (v->isHidden() || v->alpha() <= 0)
            return false;
    }
    return true;
}

}  // namespace testsupport
