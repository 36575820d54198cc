#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace ui {

// A push button: a title, a title colour, an image and a background image per state.
// A state without its own value shows the value of Normal (a selected, highlighted button first
// tries Selected).
class Button : public Control {
  public:
    enum class Type { Custom, System };

    static std::shared_ptr<Button> create(const gfx::Rect& frame = {}, Type type = Type::Custom);
    Type buttonType() const { return type_; }

    void setTitle(const std::optional<std::string>& title,
                  ControlState state = ControlState::Normal);
    void setTitleColor(const std::optional<gfx::Color>& color,
                       ControlState state = ControlState::Normal);
    void setImage(std::shared_ptr<gfx::Image> image, ControlState state = ControlState::Normal);
    void setBackgroundImage(std::shared_ptr<gfx::Image> image,
                            ControlState state = ControlState::Normal);

    // The values set for exactly this state.
    std::optional<std::string> titleForState(ControlState state) const;
    std::optional<gfx::Color> titleColorForState(ControlState state) const;
    std::shared_ptr<gfx::Image> imageForState(ControlState state) const;
    std::shared_ptr<gfx::Image> backgroundImageForState(ControlState state) const;

    // What shows in the current state.
    std::string currentTitle() const;
    gfx::Color currentTitleColor() const;
    std::shared_ptr<gfx::Image> currentImage() const;
    std::shared_ptr<gfx::Image> currentBackgroundImage() const;

    // The label that carries the title's font, alignment and lines (its text follows the state).
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const gfx::EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const gfx::EdgeInsets& insets) { contentInsets_ = insets; }

  protected:
    Button(const gfx::Rect& frame, Type type);
    void stateDidChange() override;

  private:
    template <class V>
    static const V* lookup(const std::map<ControlState, V>& values, ControlState state);
    void refreshTitle();

    Type type_;
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, gfx::Color> titleColors_;
    std::map<ControlState, std::shared_ptr<gfx::Image>> images_;
    std::map<ControlState, std::shared_ptr<gfx::Image>> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    gfx::EdgeInsets contentInsets_;
};

}  // namespace ui
