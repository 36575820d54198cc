#pragma once

#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextInput.h"

namespace ui {

// A single line of editable text. Typing goes through the delegate's change filter, as a
// keyboard's does; setting the text in code does not. An applied edit sends EditingChanged.
class TextField : public Control, public TextInput {
  public:
    enum class BorderStyle { None, Line, Bezel, RoundedRect };

    static std::shared_ptr<TextField> create(const gfx::Rect& frame = {});

    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) { secure_ = secure; }
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style) { borderStyle_ = style; }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return isFirstResponder(); }

    // The return key: asks the delegate, sends EditingDidEndOnExit.
    void returnKey();

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override { return startEditing(); }
    bool resignFirstResponder() override { return finishEditing(); }

  protected:
    explicit TextField(const gfx::Rect& frame);

  private:
    bool secure_ = false;
    BorderStyle borderStyle_ = BorderStyle::None;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace ui
