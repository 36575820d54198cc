#include "platform/ui/WebView.h"

#include "platform/foundation/RunLoop.h"

namespace ui {

namespace {
std::shared_ptr<WebPageHost>& sharedHost() {
    static std::shared_ptr<WebPageHost> host;
    return host;
}
}  // namespace

WebView::WebView(const gfx::Rect& frame)
    : View(frame), scrollView_(ScrollView::create({{0, 0}, frame.size})) {
    setBackgroundColor(gfx::Color::whiteColor());
}

WebView::~WebView() = default;

std::shared_ptr<WebView> WebView::create(const gfx::Rect& frame) {
    return std::shared_ptr<WebView>(new WebView(frame));
}

const std::shared_ptr<ScrollView>& WebView::scrollView() {
    // Attached on first use: a constructor cannot yet be a superview.
    if (!scrollView_->superview())
        insertSubview(scrollView_, 0);
    return scrollView_;
}

void WebView::boundsDidChange() {
    View::boundsDidChange();
    scrollView_->setFrame({0, 0, frame().width(), frame().height()});
}

void WebView::loadRequest(const UrlRequest& request) {
    startLoad({request.url, std::nullopt});
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
    startLoad({baseUrl.empty() ? std::string("about:blank") : baseUrl, html});
}

void WebView::startLoad(WebPage page) {
    scrollView();
    page_ = std::move(page);
    loading_ = true;
    std::uint64_t generation = ++loadGeneration_;
    std::weak_ptr<View> weak = weak_from_this();
    foundation::RunLoop::main().defer([weak, generation] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->loadGeneration_ != generation)
            return;  // a later load replaced it
        self->loading_ = false;
        if (auto d = self->delegate())
            d->webViewDidFinishLoad(*self);
    });
}

std::optional<UrlRequest> WebView::request() const {
    if (!page_ || page_->html)
        return std::nullopt;
    return UrlRequest{page_->url};
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    auto host = pageHost();
    if (!host || !page_)
        return {};
    try {
        return host->evaluateScript(*page_, script);
    } catch (...) {
        return {};  // a failing page script gives no answer
    }
}

void WebView::setPageHost(std::shared_ptr<WebPageHost> host) {
    sharedHost() = std::move(host);
}

std::shared_ptr<WebPageHost> WebView::pageHost() {
    return sharedHost();
}

}  // namespace ui
