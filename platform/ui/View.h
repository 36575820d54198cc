#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/LayoutConstraint.h"

namespace gfx {
class Canvas;
}

namespace ui {

class GestureRecognizer;
class ViewController;
class Window;

// How a view follows its superview's size change: the flexible parts share the change in
// proportion to their sizes; with none flexible on an axis the view keeps its place and size.
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1u << 0,
    AutoresizingFlexibleWidth = 1u << 1,
    AutoresizingFlexibleRightMargin = 1u << 2,
    AutoresizingFlexibleTopMargin = 1u << 3,
    AutoresizingFlexibleHeight = 1u << 4,
    AutoresizingFlexibleBottomMargin = 1u << 5,
    // Fills its superview as it grows or shrinks.
    AutoresizingFlexibleSize = AutoresizingFlexibleWidth | AutoresizingFlexibleHeight,
};

// The layer styling a view draws with.
struct Layer {
    double cornerRadius = 0;
    bool masksToBounds = false;
    gfx::Color borderColor = gfx::Color::black();
    double borderWidth = 0;
};

// A rectangle of the retained view tree. The parent owns its subviews; the superview is a weak
// back reference. Subclasses override the hooks (didMoveToSuperview, layoutSubviews, drawRect).
class View : public std::enable_shared_from_this<View> {
  public:
    static std::shared_ptr<View> create(const gfx::Rect& frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry. The frame is in the superview's bounds; bounds.origin is what the view scrolls by.
    const gfx::Rect& frame() const { return frame_; }
    void setFrame(const gfx::Rect& frame);
    gfx::Rect bounds() const { return {boundsOrigin_, frame_.size}; }
    void setBounds(const gfx::Rect& bounds);
    gfx::Point center() const { return frame_.center(); }
    void setCenter(gfx::Point center);
    // Views made at one size (a nib's cell at 320 points) and shown at another follow their
    // superview by this mask; none by default.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }

    // Appearance.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    const gfx::Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const gfx::Color& color) { backgroundColor_ = color; }
    bool clipsToBounds() const { return layer_.masksToBounds; }
    void setClipsToBounds(bool clips) { layer_.masksToBounds = clips; }
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

    // Hierarchy.
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void removeFromSuperview();
    void removeAllSubviews();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    bool isDescendantOfView(const View& view) const;
    // This view or the first descendant (depth first) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    // The window this view is in, if any.
    std::shared_ptr<Window> window() const;
    // Hidden itself or through an ancestor, or fully transparent.
    bool isEffectivelyHidden() const;

    // Layout and drawing. layoutIfNeeded applies constraints, then layoutSubviews, then drawRect
    // for the views that asked for it, through the whole subtree.
    void setNeedsLayout();
    void setNeedsDisplay();
    bool needsLayout() const { return needsLayout_; }
    bool needsDisplay() const { return needsDisplay_; }
    void layoutIfNeeded();
    // Calls drawRect(bounds) now (the renderer calls this as it draws the view).
    void display();

    // Constraints held by this view (usually the common superview of the items).
    void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const {
        return constraints_;
    }

    // Gesture recognisers (owned by the view).
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return gestureRecognizers_;
    }

    // Keyboard focus: one view at a time holds it (a text field or text view being edited).
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<View> firstResponder();
    // Ends the editing of the first responder when it is this view or inside it.
    bool endEditing(bool force);

    // Hit testing, with the point in this view's coordinates: the deepest visible, interactive
    // view under the point, front-most first; none when outside or not interactive.
    virtual std::shared_ptr<View> hitTest(gfx::Point point);
    virtual bool pointInside(gfx::Point point) const;
    // A view that acts on where it is touched (a web page) takes a tap at the point, in its own
    // coordinates, before the tap goes on up the tree; true when it took it.
    virtual bool takeTapAt(gfx::Point) { return false; }

    // Coordinate conversion; a null view means the root of this view's tree (the window).
    gfx::Point convertPoint(gfx::Point point, const View* toView) const;
    gfx::Point convertPointFrom(gfx::Point point, const View* fromView) const;
    gfx::Rect convertRect(const gfx::Rect& rect, const View* toView) const;
    gfx::Rect convertRectFrom(const gfx::Rect& rect, const View* fromView) const;

    // Animations: the changes made inside `animations` read as their targets at once; the
    // completion runs from the main run loop after the duration.
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = {});
    bool isAnimating() const { return animationId_ != 0; }
    double animationDuration() const { return animationDuration_; }
    // The frame the running animation started from (the frame itself reads as the target).
    const gfx::Rect& animationStartFrame() const { return animationStartFrame_; }

    // Hooks for subclasses; an override calls the base version first.
    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void didAddSubview(View& subview);
    virtual void willRemoveSubview(View& subview);
    virtual void layoutSubviews();
    virtual void drawRect(const gfx::Rect& rect);
    // What a view draws of its own that no subview shows (many small pictures in one view), in
    // its bounds, over its background and under its subviews; the renderer calls it.
    virtual void drawContent(gfx::Canvas& /*canvas*/) {}
    // After the frame or bounds changed (subclasses lay out content).
    virtual void boundsDidChange();

  protected:
    explicit View(const gfx::Rect& frame);

  private:
    friend class ViewController;
    void detachFromSuperview();
    void resizeSubviews(const gfx::Size& oldSize);
    void tellControllerMoved();
    void applyConstraints();
    void noteAnimated(const gfx::Rect& oldFrame);
    gfx::Point originInRoot() const;

    gfx::Rect frame_;
    gfx::Point boundsOrigin_;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    // The controller whose view this is (it hears when the view enters or leaves a parent's).
    std::weak_ptr<ViewController> controller_;
    bool hidden_ = false;
    double alpha_ = 1.0;
    gfx::Color backgroundColor_ = gfx::Color::clear();
    Layer layer_;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;

    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;

    std::uint64_t animationId_ = 0;
    double animationDuration_ = 0;
    gfx::Rect animationStartFrame_;
};

}  // namespace ui
