#include "platform/graphics/ClusterStarts.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <climits>

namespace gfx {

namespace {
std::int32_t offsetOf(std::size_t offset) {
    return static_cast<std::int32_t>(std::min<std::size_t>(offset, INT32_MAX));
}
}  // namespace

ClusterStarts::ClusterStarts(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    text_ = utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
    iterator_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status) && iterator_)
        iterator_->setText(text_, status);
    if (U_FAILURE(status))
        iterator_.reset();
}

ClusterStarts::~ClusterStarts() {
    iterator_.reset();
    utext_close(text_);
}

bool ClusterStarts::at(std::size_t offset) {
    if (!iterator_)
        return true;
    const std::int32_t wanted = offsetOf(offset);
    // Walked forward one boundary at a time: a jump makes the iterator look back for a safe
    // place to start, over the whole of a run such as regional indicators, on every jump.
    while (next_ < wanted) {
        previous_ = next_;
        const std::int32_t next = iterator_->next();
        next_ = next == icu::BreakIterator::DONE ? INT32_MAX : next;
    }
    return next_ == wanted;
}

std::size_t ClusterStarts::before() const {
    // The walk stands on the starts either side of that offset: none lies between them.
    return static_cast<std::size_t>(previous_);
}

}  // namespace gfx
