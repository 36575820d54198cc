#pragma once

#include <optional>
#include <string>

namespace ui::web {

// What a page's scripts see of their page. Elements are named by numbers the page hands out;
// 0 is none, and a number of a page that has gone names nothing.
class ScriptPage {
  public:
    virtual ~ScriptPage() = default;

    virtual double documentHeight() = 0;  // points
    virtual std::string documentTitle() = 0;
    virtual std::string locationHref() = 0;
    virtual double viewportWidth() = 0;

    virtual int elementById(const std::string& id) = 0;
    virtual std::string tagName(int element) = 0;
    virtual std::optional<std::string> attribute(int element, const std::string& name) = 0;
    // A changed style attribute restyles the element and lays the page out again.
    virtual void setAttribute(int element, const std::string& name, const std::string& value) = 0;
    // The element's content becomes the text.
    virtual void setText(int element, const std::string& text) = 0;
};

}  // namespace ui::web
