#pragma once

#include <optional>
#include <string>

namespace ui {

class WebView;

// A page as a web view holds it: the address, and the HTML text when it was given as a string.
struct WebPage {
    std::string url;
    std::optional<std::string> html;
};

// What a web view tells its screen.
class WebViewDelegate {
  public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidFinishLoad(WebView&) {}
};

// Stands for the pages' own scripts: tests, the simulator and the stand-in server answer the
// scripts that screens send to a page. No script engine runs.
class WebPageHost {
  public:
    virtual ~WebPageHost() = default;
    virtual std::string evaluateScript(const WebPage& page, const std::string& script) = 0;
};

}  // namespace ui
