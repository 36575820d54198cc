/*
 * Simulates taps, typing and switch flicks through the views' own paths. A tap checks the global
 * blocks and the view's reachability, hit-tests from the window so a covering view stops it, then
 * hands the hit view to deliver, which walks up the superviews until one takes it. Typing, pasting
 * and deleting focus the control through becomeFirstResponder, whose delegate may refuse, then use
 * insertText and deleteBackward, so the change filter applies.
 */
#include "platform/ui/UserInput.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

bool UserInput::touchesBlocked() {
    return ProgressOverlay::shared().blocksTouches() || !AlertView::shownAlerts().empty();
}

bool UserInput::isReachable(const View& view) {
    // A disabled control is refused outright; the walk then rejects the view if it or any ancestor
    // is hidden, nearly transparent or non-interactive.
    if (auto* control = dynamic_cast<const Control*>(&view); control && !control->isEnabled())
        return false;
    for (std::shared_ptr<const View> v = view.shared_from_this(); v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0.01 || !v->isUserInteractionEnabled())
            return false;
    }
    return true;
}

bool UserInput::tap(const std::shared_ptr<View>& view) {
    return view && tap(view, view->bounds().center());
}

bool UserInput::tap(const std::shared_ptr<View>& view, gfx::Point point) {
    if (!view || touchesBlocked() || !isReachable(*view))
        return false;
    std::shared_ptr<View> target = view;
    // Without a window there is no hit test: the tap goes to the view itself.
    gfx::Point rootPoint = view->convertPoint(point, nullptr);
    if (auto window = view->window()) {
        rootPoint = view->convertPoint(point, window.get());
        auto hit = window->hitTest(rootPoint);
        // The hit must be the view or inside it; anything else means another view covers the
        // point.
        if (!hit || !hit->isDescendantOfView(*view))
            return false;
        target = hit;
    }
    // deliver's result is not returned: reaching the view counts even when nothing takes the tap.
    deliver(target, rootPoint);
    return true;
}

bool UserInput::tapAt(const std::shared_ptr<View>& root, gfx::Point point) {
    if (!root || touchesBlocked())
        return false;
    auto hit = root->hitTest(point);
    if (!hit || !isReachable(*hit))
        return false;
    return deliver(hit, root->convertPoint(point, nullptr));
}

bool UserInput::deliver(const std::shared_ptr<View>& target, gfx::Point rootPoint) {
    for (auto v = target; v; v = v->superview()) {
        const gfx::Point local = v->convertPointFrom(rootPoint, nullptr);
        // Each view up the chain gets the tap in its own coordinates, and takeTapAt comes before
        // recognisers and control handling.
        if (v->takeTapAt(local))
            return true;
        bool recognised = false;
        // Every enabled recogniser on the view fires, and the walk stops there; the list is a
        // copy.
        auto recognizers = v->gestureRecognizers();
        for (auto& r : recognizers) {
            if (!r->isEnabled())
                continue;
            r->setLocation(local);
            r->recognize();
            recognised = true;
        }
        if (recognised)
            return true;
        if (auto control = std::dynamic_pointer_cast<Control>(v)) {
            // A disabled control ends the walk; its superviews never see the tap.
            if (!control->isEnabled())
                return false;
            if (auto field = std::dynamic_pointer_cast<TextField>(control)) {
                field->becomeFirstResponder();
                return true;
            }
            if (auto flip = std::dynamic_pointer_cast<Switch>(control))
                return flip->toggle();
            // Other controls get a full press: highlighted during TouchDown, unhighlighted before
            // TouchUpInside.
            control->setHighlighted(true);
            control->sendActionsForControlEvents(ControlEvent::TouchDown);
            control->setHighlighted(false);
            control->sendActionsForControlEvents(ControlEvent::TouchUpInside);
            return true;
        }
        if (auto text = std::dynamic_pointer_cast<TextView>(v)) {
            text->becomeFirstResponder();
            return true;
        }
    }
    return false;  // it landed, and nothing took it
}

namespace {
template <class Input>
bool typeInto(const std::shared_ptr<Input>& input, const std::string& text) {
    if (!input || !input->becomeFirstResponder())
        return false;
    bool all = true;
    for (const auto& ch : characters(text))
        all = input->insertText(ch) && all;
    return all;
}

template <class Input>
bool pasteInto(const std::shared_ptr<Input>& input, const std::string& text) {
    if (!input || !input->becomeFirstResponder())
        return false;
    return input->insertText(text);
}

template <class Input>
bool deleteFrom(const std::shared_ptr<Input>& input, int count) {
    if (!input || !input->becomeFirstResponder())
        return false;
    bool all = true;
    // A count of zero or less deletes nothing and returns true once the control is focused.
    for (int i = 0; i < count; ++i)
        all = input->deleteBackward() && all;
    return all;
}
}  // namespace

bool UserInput::typeText(const std::shared_ptr<TextField>& field, const std::string& text) {
    return typeInto(field, text);
}
bool UserInput::typeText(const std::shared_ptr<TextView>& view, const std::string& text) {
    return typeInto(view, text);
}
bool UserInput::paste(const std::shared_ptr<TextField>& field, const std::string& text) {
    return pasteInto(field, text);
}
bool UserInput::paste(const std::shared_ptr<TextView>& view, const std::string& text) {
    return pasteInto(view, text);
}
bool UserInput::deleteBackward(const std::shared_ptr<TextField>& field, int count) {
    return deleteFrom(field, count);
}
bool UserInput::deleteBackward(const std::shared_ptr<TextView>& view, int count) {
    return deleteFrom(view, count);
}

bool UserInput::toggle(const std::shared_ptr<Switch>& control) {
    if (!control || touchesBlocked() || !isReachable(*control))
        return false;
    return control->toggle();
}

}  // namespace ui
