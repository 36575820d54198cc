/*
 * Keeps a button's title, title colour, image and background image in one map per property, keyed
 * by control state. The current* methods resolve the value for the present state through lookup.
 * refreshTitle copies the resolved title and colour into the title label whenever a title value or
 * the state changes. Images only request a redraw. The *ForState methods return only what was set
 * for that exact state.
 */
#include "platform/ui/Button.h"

namespace ui {

namespace {
// The blue of a system button's title.
const gfx::Color kSystemTint = gfx::Color::rgba(0.0, 122.0 / 255, 1.0);
}  // namespace

// A System button starts with font size 15 and the tint as its Normal title colour; a Custom one
// starts with size 18 and white.
Button::Button(const gfx::Rect& frame, Type type)
    : Control(frame), type_(type), titleLabel_(Label::create()) {
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setFont(gfx::Font::systemFont(type == Type::System ? 15 : 18));
    titleColors_[ControlState::Normal] =
        type == Type::System ? kSystemTint : gfx::Color::whiteColor();
}

std::shared_ptr<Button> Button::create(const gfx::Rect& frame, Type type) {
    return std::shared_ptr<Button>(new Button(frame, type));
}

template <class V>
const V* Button::lookup(const std::map<ControlState, V>& values, ControlState state) {
    auto it = values.find(state);
    if (it != values.end())
        return &it->second;
    if (hasState(state, ControlState::Selected) && state != ControlState::Selected) {
        it = values.find(ControlState::Selected);
        if (it != values.end())
            return &it->second;
    }
    it = values.find(ControlState::Normal);
    return it != values.end() ? &it->second : nullptr;
}

void Button::setTitle(const std::optional<std::string>& title, ControlState state) {
    // An empty optional removes the state's own value, so that state falls back through lookup
    // again.
    if (title)
        titles_[state] = *title;
    else
        titles_.erase(state);
    refreshTitle();
}

void Button::setTitleColor(const std::optional<gfx::Color>& color, ControlState state) {
    if (color)
        titleColors_[state] = *color;
    else
        titleColors_.erase(state);
    refreshTitle();
}

void Button::setImage(std::shared_ptr<gfx::Image> image, ControlState state) {
    if (image)
        images_[state] = std::move(image);
    else
        images_.erase(state);
    // Images are not copied into a subview, so a change only asks for a redraw.
    setNeedsDisplay();
}

void Button::setBackgroundImage(std::shared_ptr<gfx::Image> image, ControlState state) {
    if (image)
        backgroundImages_[state] = std::move(image);
    else
        backgroundImages_.erase(state);
    setNeedsDisplay();
}

std::optional<std::string> Button::titleForState(ControlState state) const {
    auto it = titles_.find(state);
    return it != titles_.end() ? std::optional<std::string>(it->second) : std::nullopt;
}

std::optional<gfx::Color> Button::titleColorForState(ControlState state) const {
    auto it = titleColors_.find(state);
    return it != titleColors_.end() ? std::optional<gfx::Color>(it->second) : std::nullopt;
}

std::shared_ptr<gfx::Image> Button::imageForState(ControlState state) const {
    auto it = images_.find(state);
    return it != images_.end() ? it->second : nullptr;
}

std::shared_ptr<gfx::Image> Button::backgroundImageForState(ControlState state) const {
    auto it = backgroundImages_.find(state);
    return it != backgroundImages_.end() ? it->second : nullptr;
}

std::string Button::currentTitle() const {
    const std::string* t = lookup(titles_, state());
    return t ? *t : std::string();
}

gfx::Color Button::currentTitleColor() const {
    const gfx::Color* c = lookup(titleColors_, state());
    // When even Normal has no colour, white shows.
    return c ? *c : gfx::Color::whiteColor();
}

std::shared_ptr<gfx::Image> Button::currentImage() const {
    const auto* i = lookup(images_, state());
    return i ? *i : nullptr;
}

std::shared_ptr<gfx::Image> Button::currentBackgroundImage() const {
    const auto* i = lookup(backgroundImages_, state());
    return i ? *i : nullptr;
}

void Button::stateDidChange() {
    // Keeps the label's text and colour in step with the new state.
    refreshTitle();
}

void Button::refreshTitle() {
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    setNeedsDisplay();
}

}  // namespace ui
