#include "common/ComBaseTextField.h"

#include <cstdint>

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace {

// The whole text must match: a search would let "$" match before a final line break. The
// patterns in use anchor both ends, so for them this is the search they describe.
// A pattern that does not compile lets nothing through.
bool patternMatches(const std::string& pattern, const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8(pattern),
                              icu::UnicodeString::fromUTF8(text), 0, status);
    if (U_FAILURE(status))
        return false;
    bool matched = matcher.matches(status);
    return U_SUCCESS(status) && matched;
}

}  // namespace

ComBaseTextField::ComBaseTextField(const gfx::Rect& frame) : ui::TextField(frame) {}

std::shared_ptr<ComBaseTextField> ComBaseTextField::create(const gfx::Rect& frame) {
    return std::shared_ptr<ComBaseTextField>(new ComBaseTextField(frame));
}

void ComBaseTextField::didMoveToSuperview() {
    ui::TextField::didMoveToSuperview();
    auto self = std::static_pointer_cast<ComBaseTextField>(shared_from_this());
    setDelegate(
        std::shared_ptr<ui::TextFieldDelegate>(self, static_cast<ui::TextFieldDelegate*>(this)));
}

bool ComBaseTextField::shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                                     const std::string& replacement) {
    if (replacement.empty())
        return true;

    const std::string& current = textField.text();
    std::int64_t newLength = static_cast<std::int64_t>(ui::utf16Length(current)) -
                             static_cast<std::int64_t>(range.length) +
                             static_cast<std::int64_t>(ui::utf16Length(replacement));
    if (newLength > maxLen)
        return false;

    std::string newText = ui::replacingRange(current, range, replacement);
    if (regStr && !regStr->empty())
        return patternMatches(*regStr, newText);
    return true;
}
