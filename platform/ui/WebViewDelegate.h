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

// Why a page did not load.
struct WebLoadError {
    std::string url;
    std::string message;
    int statusCode = 0;  // of the answer, when there was one
};

// What a web view tells its screen. A load ends with exactly one of these, after the page and
// its pictures are in; a load replaced by another ends with neither.
class WebViewDelegate {
  public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void didFailLoadWithError(WebView&, const WebLoadError&) {}
};

}  // namespace ui
