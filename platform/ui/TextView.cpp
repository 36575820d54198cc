/*
 * Sets up a text view whose change filter and didChange hooks reach the delegate when there is
 * one.
 */
#include "platform/ui/TextView.h"

namespace ui {

TextView::TextView(const gfx::Rect& frame)
    : ScrollView(frame), TextInput(*this, gfx::Font::systemFont(12)) {
    setBackgroundColor(gfx::Color::whiteColor());
    hooks.shouldChange = [this](TextRange range, const std::string& text) {
        auto d = delegate();
        return !d || d->shouldChangeTextInRange(*this, range, text);
    };
    hooks.didChange = [this] {
        if (auto d = delegate())
            d->didChange(*this);
    };
    // With no began or ended callbacks, focus changes reach only the delegate.
    askDelegateAboutFocus(*this);
}

std::shared_ptr<TextView> TextView::create(const gfx::Rect& frame) {
    return std::shared_ptr<TextView>(new TextView(frame));
}

}  // namespace ui
