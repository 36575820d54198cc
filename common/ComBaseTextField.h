#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"

// A single-line field that filters typing by itself: a change that would make the text longer
// than maxLen (UTF-16 units) or make it fail regStr is refused whole. Deleting is always allowed,
// so the user is never stuck with text that can no longer change. The field is its own delegate
// from the moment it enters a superview; screens read its text and are not its delegate.
class ComBaseTextField : public ui::TextField, public ui::TextFieldDelegate {
  public:
    static std::shared_ptr<ComBaseTextField> create(const gfx::Rect& frame = {});

    long maxLen = 0;
    std::optional<std::string> regStr;  // none or empty: no pattern

    void didMoveToSuperview() override;
    bool shouldChangeCharactersInRange(ui::TextField& textField, ui::TextRange range,
                                       const std::string& replacement) override;

  protected:
    explicit ComBaseTextField(const gfx::Rect& frame);
};
