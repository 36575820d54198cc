/*
 * Keeps the parser's list of formatting elements still in effect, split into scopes by marker
 * entries of id 0. opened gives each formatting element a fresh id, which is also its index into
 * open_, where a flag tells whether the element is still open. leftOpen clears that flag, and
 * reopen sets it again for the entries that must be recreated. Slot 0 of open_ is reserved, so id
 * 0 means a marker or no element.
 */
#include "platform/ui/web/FormattingList.h"

#include <algorithm>
#include <array>

namespace ui::web {

namespace {

template <std::size_t N>
bool oneOf(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool FormattingList::isFormatting(std::string_view name) {
    static constexpr std::array<std::string_view, 14> kNames = {
        "a",    "b", "big",   "code",   "em",     "font", "i",
        "nobr", "s", "small", "strike", "strong", "tt",   "u"};
    return oneOf(kNames, name);
}

bool FormattingList::isMarker(std::string_view name) {
    static constexpr std::array<std::string_view, 7> kNames = {
        "applet", "caption", "marquee", "object", "td", "th", "template"};
    return oneOf(kNames, name);
}

bool FormattingList::reopensBefore(std::string_view name) {
    // The tags the parser opens without reopening the list; any other does.
    static constexpr std::array<std::string_view, 70> kBlocks = {
        "address", "article",   "aside",    "blockquote", "center",     "details",  "dialog",
        "dir",     "div",       "dl",       "fieldset",   "figcaption", "figure",   "footer",
        "header",  "hgroup",    "main",     "menu",       "nav",        "ol",       "p",
        "section", "summary",   "ul",       "h1",         "h2",         "h3",       "h4",
        "h5",      "h6",        "pre",      "listing",    "form",       "li",       "dd",
        "dt",      "plaintext", "table",    "hr",         "iframe",     "noembed",  "noscript",
        "html",    "body",      "head",     "frameset",   "base",       "basefont", "bgsound",
        "link",    "meta",      "noframes", "script",     "style",      "template", "title",
        "caption", "col",       "colgroup", "frame",      "tbody",      "td",       "tfoot",
        "th",      "thead",     "tr",       "param",      "source",     "track",    "textarea"};
    return !oneOf(kBlocks, name);
}

int FormattingList::opened(std::string_view name, std::string_view attributes) {
    std::size_t alike = 0, earliest = entries_.size();
    // Counts entries after the last marker with the same name and the same attribute text. With
    // three already, the earliest is dropped, so a fourth alike <b> removes the first.
    for (std::size_t k = entries_.size(); k > 0 && entries_[k - 1].id != 0; --k)
        if (entries_[k - 1].name == name && entries_[k - 1].attributes == attributes) {
            ++alike;
            earliest = k - 1;
        }
    if (alike >= 3)
        entries_.erase(entries_.begin() + std::ptrdiff_t(earliest));
    // The next id is open_'s size, so ids rise by one from 1 and none is reused.
    int id = int(open_.size());
    if (id == 0) {
        open_.push_back(0);  // ids start at 1
        id = 1;
    }
    open_.push_back(1);
    entries_.push_back({std::string(name), std::string(attributes), id});
    return id;
}

void FormattingList::markerOpened() {
    entries_.push_back({});
}

void FormattingList::markerClosed() {
    // Pops entries up to and including the last marker; with no marker, the list ends empty.
    while (!entries_.empty()) {
        bool marker = entries_.back().id == 0;
        entries_.pop_back();
        if (marker)
            return;
    }
}

void FormattingList::leftOpen(int id) {
    if (id > 0 && std::size_t(id) < open_.size())
        open_[std::size_t(id)] = 0;
}

int FormattingList::latest(std::string_view name) const {
    // Searches back only as far as the last marker and returns 0 when no entry of that name is in
    // scope.
    for (std::size_t k = entries_.size(); k > 0 && entries_[k - 1].id != 0; --k)
        if (entries_[k - 1].name == name)
            return entries_[k - 1].id;
    return 0;
}

bool FormattingList::isOpen(int id) const {
    return id > 0 && std::size_t(id) < open_.size() && open_[std::size_t(id)];
}

void FormattingList::remove(int id) {
    // Removes the newest entry with that id, searching past markers too.
    for (std::size_t k = entries_.size(); k > 0; --k)
        if (entries_[k - 1].id == id) {
            entries_.erase(entries_.begin() + std::ptrdiff_t(k - 1));
            return;
        }
}

std::vector<FormattingList::Reopened> FormattingList::reopen() {
    std::size_t from = entries_.size();
    // Walks back over entries that are not open and stops at a marker or at an open entry. Every
    // entry after that point is marked open and returned, oldest first, with its id kept.
    while (from > 0 && entries_[from - 1].id != 0 && !isOpen(entries_[from - 1].id))
        --from;
    std::vector<Reopened> reopened;
    for (std::size_t k = from; k < entries_.size(); ++k) {
        open_[std::size_t(entries_[k].id)] = 1;
        reopened.push_back({entries_[k].name, entries_[k].id});
    }
    return reopened;
}

}  // namespace ui::web
