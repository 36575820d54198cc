/*
 * Shows a page in a view. Each load at once replaces the shown page with a fresh LoadedPage and
 * starts a PageLoad that fills it and reports back through a callback holding the view weakly. A
 * process-wide tally counts the views that are loading. The scroll view draws nothing of the page
 * itself; it supplies the offset and content size. Text queries, painting and taps shift between
 * view and page coordinates by that offset.
 */
#include "platform/ui/WebView.h"

#include "platform/ui/web/PageLoad.h"

namespace ui {

namespace {
// The tally rises only when an idle view starts a load, and falls in loadEnded or when a view is
// destroyed mid-load, so each loading view counts once however many loads replace each other.
std::size_t& loadingViews() {
    static std::size_t count = 0;
    return count;
}
}  // namespace

WebView::WebView(const gfx::Rect& frame)
    : View(frame), scrollView_(ScrollView::create({{0, 0}, frame.size})) {
    setBackgroundColor(gfx::Color::whiteColor());
}

// A destroyed view's callback can no longer reach loadEnded, because it locks a weak pointer, so
// the view leaves the tally here.
WebView::~WebView() {
    if (load_)
        --loadingViews();
}

std::shared_ptr<WebView> WebView::create(const gfx::Rect& frame) {
    return std::shared_ptr<WebView>(new WebView(frame));
}

std::size_t WebView::loadingCount() {
    return loadingViews();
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
    // Layout depends on the width, so a change of height alone (375x667 to 375x500) only resizes
    // the scroll view.
    if (shown_ && shown_->document && shown_->document->width() != frame().width()) {
        shown_->document->layout(frame().width(), frame().height());
        updateContentSize();
    }
}

void WebView::loadRequest(const UrlRequest& request) {
    startLoad({request.url, std::nullopt});
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
    startLoad({baseUrl.empty() ? std::string("about:blank") : baseUrl, html});
}

void WebView::startLoad(WebPage page) {
    // Called for its side effect: the scroll view is in the tree before the load starts.
    scrollView();
    page_ = page;
    if (!load_)
        ++loadingViews();
    // The new page replaces the old one at once: scripts are answered by what was asked last.
    shown_ = std::make_shared<web::LoadedPage>();
    shown_->url = page.url;
    // The fresh page has no document yet, so the content height is 0 until the load fills it.
    scrollView_->setContentOffset({0, 0});
    updateContentSize();
    std::weak_ptr<View> weak = weak_from_this();
    // Read when the load asks for it, so it gives the current size, or an empty size once the view
    // is gone.
    auto viewport = [weak]() -> gfx::Size {
        auto self = weak.lock();
        return self ? self->frame().size : gfx::Size{};
    };
    load_ = web::PageLoad::start(shown_, std::move(page.html), viewport,
                                 [weak](const std::optional<WebLoadError>& error) {
                                     if (auto self = std::static_pointer_cast<WebView>(weak.lock()))
                                         self->loadEnded(error);
                                 });
}

// Taking load_ out first means isLoading() already answers false when the delegate is told.
void WebView::loadEnded(const std::optional<WebLoadError>& error) {
    // The load's own callback is running: keep it alive until it returns.
    auto ending = std::move(load_);
    --loadingViews();
    updateContentSize();
    // The delegate may let go of the last owner of this view; this keeps it alive until the call
    // returns.
    auto keep = std::static_pointer_cast<WebView>(shared_from_this());
    if (auto d = delegate()) {
        if (error)
            d->didFailLoadWithError(*this, *error);
        else
            d->webViewDidFinishLoad(*this);
    }
}

void WebView::updateContentSize() {
    scrollView_->setContentSize({frame().width(), pageHeight()});
}

// A page given as a string reports no request, even though it has an address.
std::optional<UrlRequest> WebView::request() const {
    if (!page_ || page_->html)
        return std::nullopt;
    return UrlRequest{page_->url};
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    // There is no script engine before the load provides one, so early calls get "".
    if (!shown_ || !shown_->script)
        return {};
    // The page may hold this view only weakly; keep both through the script's run.
    auto keepPage = shown_;
    std::string result = keepPage->script->evaluate(script);
    // A script may change the document, and so its height.
    updateContentSize();
    return result;
}

double WebView::pageHeight() const {
    return shown_ && shown_->document ? shown_->document->height() : 0;
}

std::string WebView::pageTitle() const {
    return shown_ && shown_->document ? shown_->document->title() : std::string();
}

std::vector<WebView::TextLine> WebView::textLines() const {
    std::vector<TextLine> lines;
    if (!shown_ || !shown_->document)
        return lines;
    // Document lines are in page coordinates. For example, a line at y 500 with an offset of 300
    // is reported at y 200.
    gfx::Point offset = scrollView_->contentOffset();
    for (auto& line : shown_->document->textLines())
        lines.push_back({line.text, line.rect.offsetBy(-offset.x, -offset.y), line.picture});
    return lines;
}

std::optional<gfx::Rect> WebView::rectOfText(const std::string& text, const gfx::Rect& line) const {
    if (!shown_ || !shown_->document)
        return std::nullopt;
    gfx::Point offset = scrollView_->contentOffset();
    // The line's rect comes in view coordinates, so it is shifted into the page to search, and the
    // found rect is shifted back.
    auto rect = shown_->document->textRect(text, line.offsetBy(offset.x, offset.y));
    if (!rect)
        return std::nullopt;
    return rect->offsetBy(-offset.x, -offset.y);
}

void WebView::paintPage(gfx::Canvas& canvas) {
    if (!shown_ || !shown_->document)
        return;
    gfx::Point offset = scrollView_->contentOffset();
    gfx::Rect visible{0, 0, frame().width(), frame().height()};
    canvas.save();
    // Clipping keeps page content outside the view's bounds from painting over its neighbours.
    canvas.clipRect(visible);
    shown_->document->paint(canvas, {-offset.x, -offset.y}, visible);
    canvas.restore();
}

// Answers true whenever the tap hit a handler or a link, even when nothing new loads.
bool WebView::takeTapAt(gfx::Point point) {
    if (!shown_ || !shown_->document)
        return false;
    auto keepPage = shown_;
    gfx::Point offset = scrollView_->contentOffset();
    auto target = keepPage->document->tapTargetAt({point.x + offset.x, point.y + offset.y});
    if (target.onclick.empty() && target.link.empty())
        return false;
    // A handler or a new load may drop the last owner of this view.
    auto keep = std::static_pointer_cast<WebView>(shared_from_this());
    bool proceed = true;
    if (!target.onclick.empty() && keepPage->script)
        proceed = keepPage->script->runHandler(target.onclick, target.element);
    // A link within the page itself ("#top") opens nothing new.
    auto withoutFragment = [](const std::string& url) { return url.substr(0, url.find('#')); };
    // "a.html#top" and "a.html" both reduce to "a.html". A URL with no '#' is kept whole.
    bool samePage = withoutFragment(target.link) == withoutFragment(keepPage->url);
    // If the handler started another load, shown_ is no longer keepPage and the link is not
    // followed.
    if (proceed && !target.link.empty() && !samePage && shown_ == keepPage)
        loadRequest(UrlRequest::requestWithUrl(target.link));
    else
        updateContentSize();
    return true;
}

}  // namespace ui
