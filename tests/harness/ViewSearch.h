#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace testsupport {

// Finding views in a view tree, depth first in subview order (the root included).
class ViewSearch {
  public:
    using Predicate = std::function<bool(const std::shared_ptr<ui::View>&)>;

    static std::vector<std::shared_ptr<ui::View>> all(const std::shared_ptr<ui::View>& root,
                                                      const Predicate& match);

    template <class T>
    static std::vector<std::shared_ptr<T>> ofType(const std::shared_ptr<ui::View>& root) {
        std::vector<std::shared_ptr<T>> found;
        for (auto& v : all(root, [](const std::shared_ptr<ui::View>& v) {
                 return std::dynamic_pointer_cast<T>(v) != nullptr;
             }))
            found.push_back(std::dynamic_pointer_cast<T>(v));
        return found;
    }

    // What a view shows as its text: a label's text, a button's current title, a field's or
    // text view's text; empty for other views.
    static std::string textOf(const ui::View& view);
    // A field's or text view's placeholder; empty for other views.
    static std::string placeholderOf(const ui::View& view);
    // Views whose text (or, for fields, placeholder) is exactly `text`.
    static std::vector<std::shared_ptr<ui::View>> withText(const std::shared_ptr<ui::View>& root,
                                                           const std::string& text);
    // Neither the view nor any of its superviews is hidden or fully transparent.
    static bool isShown(const ui::View& view);
};

}  // namespace testsupport
