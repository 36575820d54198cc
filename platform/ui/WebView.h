#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/WebViewDelegate.h"

namespace ui {

namespace web {
struct LoadedPage;
class PageLoad;
}  // namespace web

// A request for a page by its address.
struct UrlRequest {
    std::string url;
    static UrlRequest requestWithUrl(std::string url) { return {std::move(url)}; }
};

// Shows a web page from an address (fetched over HTTP) or an HTML string, laid out at the view's
// width; the page's scripts run in an engine of its own. Pages are untrusted: their scripts
// reach neither files nor the network and are stopped when they run too long. Loading finishes
// on a later pass of the run loop, after the page's pictures are in; only the last of several
// loads tells the delegate.
class WebView : public View {
  public:
    // A line of the page's text as a reader sees it, in the view's coordinates.
    struct TextLine {
        std::string text;  // a picture's: its alternative text
        gfx::Rect rect;
        bool picture = false;
    };

    static std::shared_ptr<WebView> create(const gfx::Rect& frame = {});
    ~WebView() override;

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadRequest(const UrlRequest& request);
    // Without a base address the page is "about:blank" and nothing relative in it resolves.
    void loadHTMLString(const std::string& html, const std::string& baseUrl = {});
    bool isLoading() const { return load_ != nullptr; }
    // What was last asked to load; none before the first load.
    const std::optional<WebPage>& page() const { return page_; }
    std::optional<UrlRequest> request() const;

    // The script's value as text; "" without a page, and when the script throws.
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

    const std::shared_ptr<ScrollView>& scrollView();

    // The page as shown: its height in points (0 without one), title and text.
    double pageHeight() const;
    std::string pageTitle() const;
    std::vector<TextLine> textLines() const;
    // Where a text of one of those lines is drawn (the line's rect as textLines gave it), in the
    // view's coordinates: the words it spans, on the first row they take.
    std::optional<gfx::Rect> rectOfText(const std::string& text, const gfx::Rect& line) const;
    // Paints the visible part of the page in the view's bounds.
    void paintPage(gfx::Canvas& canvas);

    // Web views loading now, in the whole process (the simulator waits for them).
    static std::size_t loadingCount();

    bool takeTapAt(gfx::Point point) override;
    void boundsDidChange() override;

  protected:
    explicit WebView(const gfx::Rect& frame);

  private:
    void startLoad(WebPage page);
    void loadEnded(const std::optional<WebLoadError>& error);
    void updateContentSize();

    std::weak_ptr<WebViewDelegate> delegate_;
    std::optional<WebPage> page_;
    std::shared_ptr<web::LoadedPage> shown_;
    std::shared_ptr<web::PageLoad> load_;
    std::shared_ptr<ScrollView> scrollView_;
};

}  // namespace ui
