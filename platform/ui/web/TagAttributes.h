#pragma once

#include <string_view>

namespace ui::web {

// What a page's attributes cost the HTML parser: it compares each attribute of a tag with those
// before it, so a tag's time grows with the square of its attributes (and the page is parsed
// twice). Read before any parser sees the page, from every '<' where a tag could start, as the
// parser's tag states read it whatever it made of the text before (a comment, a title or a
// script the parser ends elsewhere hides no tag from it), and summed over the places a tag can
// end: never less than the parser's own cost.
class TagAttributes {
  public:
    // Attributes squared, summed over the page's tags.
    static double pairs(std::string_view html);
};

}  // namespace ui::web
