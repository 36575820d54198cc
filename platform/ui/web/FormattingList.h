#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ui::web {

// The parser's list of formatting elements (b, i, a, font and the like) that a page opened and
// has not closed. When a block closes around them they leave the open elements, yet stay on the
// list; the next text or inline tag opens every one of them again, inside whatever block is open
// then. Each element on the list has an id that the open elements refer to.
class FormattingList {
  public:
    struct Reopened {
        std::string name;
        int id = 0;
    };

    static bool isFormatting(std::string_view name);
    // Cells, captions and embedded objects: what was listed outside them is not reopened inside.
    static bool isMarker(std::string_view name);
    // Whether the parser reopens the list before a start tag of this name (it does for inline
    // tags, not for blocks).
    static bool reopensBefore(std::string_view name);

    // A formatting element opened; its id. At most three alike (name and attributes) are kept
    // since the last marker: a fourth pushes out the earliest.
    int opened(std::string_view name, std::string_view attributes);
    void markerOpened();
    // Its marker element closed: what was listed since goes.
    void markerClosed();
    // The element of this id (0: none) left the open elements.
    void leftOpen(int id);
    // The latest element of that name since the last marker; 0 when none.
    int latest(std::string_view name) const;
    bool isOpen(int id) const;
    void remove(int id);
    // The elements that are opened again, outermost first; they count as open after this.
    std::vector<Reopened> reopen();

  private:
    struct Entry {
        std::string name, attributes;
        int id = 0;  // 0: a marker
    };
    std::vector<Entry> entries_;
    std::vector<char> open_;  // by id
};

}  // namespace ui::web
