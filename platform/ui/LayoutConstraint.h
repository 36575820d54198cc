#pragma once

#include <memory>

namespace ui {

class View;

// One linear relation between two views' edges or sizes:
// first.attribute = second.secondAttribute * multiplier + constant.
// Screens keep one as an outlet and change its constant; the owning view lays out again.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
  public:
    enum class Attribute {
        NotAnAttribute,
        Left,
        Right,
        Top,
        Bottom,
        Leading,
        Trailing,
        Width,
        Height,
        CenterX,
        CenterY
    };

    static std::shared_ptr<LayoutConstraint> create(const std::shared_ptr<View>& first,
                                                    Attribute attribute,
                                                    const std::shared_ptr<View>& second,
                                                    Attribute secondAttribute, double multiplier,
                                                    double constant);
    // A fixed width or height.
    static std::shared_ptr<LayoutConstraint> create(const std::shared_ptr<View>& first,
                                                    Attribute attribute, double constant);

    std::shared_ptr<View> firstItem() const { return first_.lock(); }
    std::shared_ptr<View> secondItem() const { return second_.lock(); }
    Attribute firstAttribute() const { return attribute_; }
    Attribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }

    double constant() const { return constant_; }
    void setConstant(double constant);
    bool isActive() const { return active_; }
    void setActive(bool active);

    // The view that holds this constraint (set by View::addConstraint).
    std::shared_ptr<View> owner() const { return owner_.lock(); }

  private:
    friend class View;
    LayoutConstraint() = default;
    void ownerNeedsLayout();

    std::weak_ptr<View> first_;
    std::weak_ptr<View> second_;
    Attribute attribute_ = Attribute::NotAnAttribute;
    Attribute secondAttribute_ = Attribute::NotAnAttribute;
    double multiplier_ = 1.0;
    double constant_ = 0;
    bool active_ = true;
    std::weak_ptr<View> owner_;
};

}  // namespace ui
