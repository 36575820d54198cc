#pragma once

#include <string_view>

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

    static void raise(std::string_view html, PageShape& shape);
};

}  // namespace ui::web
