#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"

namespace ui {

class View;
class TextField;
class TextView;
class Switch;

// What a user does with a finger and the keyboard, for tests and the simulator. A tap reaches
// a view only as a real one would: not through the overlay's mask or a shown alert, not to a
// hidden, transparent or non-interactive view (or one inside such), not to a disabled control,
// and not where another view covers it.
class UserInput {
  public:
    // A tap on the view's centre; true when it reached the view.
    static bool tap(const std::shared_ptr<View>& view);
    // A tap at a point of the view (its own coordinates); true when it reached the view.
    static bool tap(const std::shared_ptr<View>& view, gfx::Point point);
    // A tap at a point of the root view's coordinates (the window); true when something took it.
    static bool tapAt(const std::shared_ptr<View>& root, gfx::Point point);

    // Focuses the field, then types one character at a time through its change filter; true
    // when every character was taken.
    static bool typeText(const std::shared_ptr<TextField>& field, const std::string& text);
    static bool typeText(const std::shared_ptr<TextView>& view, const std::string& text);
    // A paste: the whole text as one replacement of the selection.
    static bool paste(const std::shared_ptr<TextField>& field, const std::string& text);
    static bool paste(const std::shared_ptr<TextView>& view, const std::string& text);
    // The delete key, `count` times; true when every press deleted something.
    static bool deleteBackward(const std::shared_ptr<TextField>& field, int count = 1);
    static bool deleteBackward(const std::shared_ptr<TextView>& view, int count = 1);

    // Flicks the switch; false when it cannot be reached.
    static bool toggle(const std::shared_ptr<Switch>& control);

    // Whether touches are blocked everywhere now (the overlay's mask, a shown alert).
    static bool touchesBlocked();
    // Whether a finger can reach the view (see above), leaving aside what covers it.
    static bool isReachable(const View& view);

  private:
    // True when a view on the way up took the tap.
    // True when a view on the way up took the tap.
    static bool deliver(const std::shared_ptr<View>& target, gfx::Point rootPoint);
};

}  // namespace ui
