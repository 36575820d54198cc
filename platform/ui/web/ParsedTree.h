#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/web/PageShape.h"

namespace ui::web {

// The tree the engine's own HTML parser makes of a page, which the engine builds element for
// element: where it holds more elements, or nests or spreads them further, than the page's tags
// told, the shape is raised to it. Our reading of the tags stays the first check, as it keeps
// the parser itself from pages that would make it build without end.
class ParsedTree {
  public:
    // Elements below the html and body (or head) the parser always makes.
    static constexpr std::size_t kImpliedLevels = 2;

    // A style attribute as the parser read it: its value, and where its text (quotes included)
    // lies in the page.
    struct StyleAttribute {
        std::string value;
        std::size_t at = 0, size = 0;
    };

    // The page's style attributes go to `styles`, in no particular order; one whose text the
    // parser did not take from the page has no size.
    static void raise(std::string_view html, PageShape& shape, std::vector<StyleAttribute>& styles);
};

}  // namespace ui::web
