#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/WebViewDelegate.h"

namespace ui {

// A request for a page by its address.
struct UrlRequest {
    std::string url;
    static UrlRequest requestWithUrl(std::string url) { return {std::move(url)}; }
};

// Shows a web page from an address or an HTML string. Loading finishes on a later pass of the
// run loop, when the delegate hears of it; only the last of several loads finishes. Scripts are
// answered by the page host.
class WebView : public View {
  public:
    static std::shared_ptr<WebView> create(const gfx::Rect& frame = {});
    ~WebView() override;

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadRequest(const UrlRequest& request);
    // An empty base address shows the page as "about:blank".
    void loadHTMLString(const std::string& html, const std::string& baseUrl = {});
    bool isLoading() const { return loading_; }
    // What was last asked to load; none before the first load.
    const std::optional<WebPage>& page() const { return page_; }
    std::optional<UrlRequest> request() const;

    // The host's answer for the current page; "" without a page or a host.
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

    const std::shared_ptr<ScrollView>& scrollView();

    // The one host that answers the scripts of every web view (tests and the simulator set it).
    static void setPageHost(std::shared_ptr<WebPageHost> host);
    static std::shared_ptr<WebPageHost> pageHost();

    void boundsDidChange() override;

  protected:
    explicit WebView(const gfx::Rect& frame);

  private:
    void startLoad(WebPage page);

    std::weak_ptr<WebViewDelegate> delegate_;
    std::optional<WebPage> page_;
    bool loading_ = false;
    std::uint64_t loadGeneration_ = 0;
    std::shared_ptr<ScrollView> scrollView_;
};

}  // namespace ui
