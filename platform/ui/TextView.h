#pragma once

#include <memory>

#include "platform/graphics/Color.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextViewDelegate.h"

namespace ui {

// Multi-line editable text, with a placeholder shown while the text is empty. Typing goes
// through the delegate's change filter; an applied edit tells the delegate didChange.
class TextView : public ScrollView, public TextInput {
  public:
    static std::shared_ptr<TextView> create(const gfx::Rect& frame = {});

    const gfx::Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const gfx::Color& color) { placeholderColor_ = color; }
    bool isShowingPlaceholder() const { return text().empty() && !placeholder().empty(); }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override { return startEditing(); }
    bool resignFirstResponder() override { return finishEditing(); }

  protected:
    explicit TextView(const gfx::Rect& frame);

  private:
    gfx::Color placeholderColor_ = gfx::Color::rgba(0.7, 0.7, 0.7);
    bool editable_ = true;
    std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace ui
