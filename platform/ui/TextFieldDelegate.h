#pragma once

#include <string>

#include "platform/ui/TextRange.h"

namespace ui {

class TextField;

// What a text field asks and tells its delegate. Every call has a default that allows.
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;

    virtual bool shouldBeginEditing(TextField&) { return true; }
    virtual void didBeginEditing(TextField&) {}
    virtual bool shouldEndEditing(TextField&) { return true; }
    virtual void didEndEditing(TextField&) {}
    // The change filter: `range` (UTF-16 units) of the current text would become `replacement`.
    virtual bool shouldChangeCharactersInRange(TextField&, TextRange /*range*/,
                                               const std::string& /*replacement*/) {
        return true;
    }
    virtual bool shouldClear(TextField&) { return true; }
    virtual bool shouldReturn(TextField&) { return true; }
};

}  // namespace ui
