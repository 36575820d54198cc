#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <unicode/uversion.h>

struct UText;
U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace gfx {

// Where the grapheme clusters of a UTF-8 text begin, as ICU's character iterator finds them, by
// byte offset. A letter and what joins it (its marks, a conjunct after a virama, Hangul jamo, a
// vowel such as Thai SARA AM) are drawn as one; a break inside would pull them apart. The text
// must outlive this.
class ClusterStarts {
  public:
    explicit ClusterStarts(std::string_view text);
    ~ClusterStarts();
    ClusterStarts(const ClusterStarts&) = delete;
    ClusterStarts& operator=(const ClusterStarts&) = delete;

    // Whether a cluster starts at `offset`, asked in rising order. Without the iterator every
    // offset counts as a start.
    bool at(std::size_t offset);
    // The last start before the offset `at` was last asked about; 0 when there is none or no
    // iterator.
    std::size_t before() const;

  private:
    UText* text_ = nullptr;
    std::unique_ptr<icu::BreakIterator> iterator_;
    std::int32_t previous_ = 0;  // the start before next_, once the walk has passed one
    std::int32_t next_ = 0;
};

}  // namespace gfx
