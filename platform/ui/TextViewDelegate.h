#pragma once

#include <string>

#include "platform/ui/TextRange.h"

namespace ui {

class TextView;

// What a text view asks and tells its delegate. Every call has a default that allows.
class TextViewDelegate {
  public:
    virtual ~TextViewDelegate() = default;

    virtual bool shouldBeginEditing(TextView&) { return true; }
    virtual void didBeginEditing(TextView&) {}
    virtual bool shouldEndEditing(TextView&) { return true; }
    virtual void didEndEditing(TextView&) {}
    // The change filter: `range` (UTF-16 units) of the current text would become `text`.
    virtual bool shouldChangeTextInRange(TextView&, TextRange /*range*/,
                                         const std::string& /*text*/) {
        return true;
    }
    virtual void didChange(TextView&) {}
};

}  // namespace ui
