/*
 * Answers a script's page queries with fixed, empty values: no height, no title, "about:blank", a
 * 320-point viewport and no attributes, with setters that do nothing, so scripts that only compute
 * can run.
 */
#pragma once

// A page with nothing on it, for scripts that only compute.

#include <optional>
#include <string>

#include "platform/ui/web/ScriptPage.h"

namespace testsupport {

class BlankScriptPage : public ui::web::ScriptPage {
  public:
    double documentHeight() override { return 0; }
    std::string documentTitle() override { return {}; }
    std::string locationHref() override { return "about:blank"; }
    double viewportWidth() override { return 320; }
    int elementById(const std::string&) override { return 0; }
    std::string tagName(int) override { return {}; }
    std::optional<std::string> attribute(int, const std::string&) override { return {}; }
    void setAttribute(int, const std::string&, const std::string&) override {}
    void setText(int, const std::string&) override {}
};

}  // namespace testsupport
