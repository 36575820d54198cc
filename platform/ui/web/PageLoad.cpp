/*
 * Drives one page load through the run loop. The page's text is fetched over the shared transport
 * or taken as given, then parsed into the LoadedPage. It is parsed again after each round of style
 * sheet fetches, then laid out, handed to its scripts and completed with its pictures. Every
 * network answer comes back through answerTo, which holds the load only weakly and ignores answers
 * once it has finished, so dropping the last pointer to a PageLoad silences its callbacks. finish
 * is the single exit and runs `done` at most once.
 */
#include "platform/ui/web/PageLoad.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"

namespace ui::web {

namespace {

// Style sheets may import others: one more round of fetching for those, no further.
constexpr int kStylesheetRounds = 2;

// One transport for all loads alive at once, held weakly: when the last load lets it go it is
// destroyed, and the next call creates a fresh one.
std::shared_ptr<net::CurlTransport> sharedTransport() {
    static std::weak_ptr<net::CurlTransport> shared;
    auto transport = shared.lock();
    if (!transport) {
        transport = net::CurlTransport::create();
        shared = transport;
    }
    return transport;
}

// Only http and https count; an address that does not parse is refused too.
bool isFetchable(const std::string& url) {
    auto parsed = foundation::Url::parse(url);
    return parsed && (parsed->scheme == "http" || parsed->scheme == "https");
}

}  // namespace

PageLoad::PageLoad(std::shared_ptr<LoadedPage> page, Viewport viewport, Done done)
    : page_(std::move(page)),
      viewport_(std::move(viewport)),
      done_(std::move(done)),
      transport_(sharedTransport()) {}

// Picture loads still outstanding when the load is dropped are cancelled by their tokens.
PageLoad::~PageLoad() {
    for (auto token : imageLoads_)
        net::WebImageLoader::shared().cancel(token);
}

std::shared_ptr<PageLoad> PageLoad::start(std::shared_ptr<LoadedPage> page,
                                          std::optional<std::string> html, Viewport viewport,
                                          Done done) {
    // Built with new because the constructor is private; a shared pointer must own it before
    // fetchPage runs, since every callback takes weak_from_this.
    auto load = std::shared_ptr<PageLoad>(
        new PageLoad(std::move(page), std::move(viewport), std::move(done)));
    std::weak_ptr<PageLoad> weak = load;
    // Given text is still parsed from the run loop, so `done` never runs before start returns to
    // its caller.
    if (html) {
        foundation::RunLoop::main().defer([weak, text = std::move(*html)] {
            if (auto self = weak.lock())
                self->parse(text);
        });
    } else {
        load->fetchPage();
    }
    return load;
}

std::function<void(net::HttpResponse&, const net::HttpError*)> PageLoad::answerTo(
    std::function<void(PageLoad&, net::HttpResponse&, const net::HttpError*)> step) {
    std::weak_ptr<PageLoad> weak = weak_from_this();
    return
        [weak, step = std::move(step)](net::HttpResponse& response, const net::HttpError* error) {
            if (auto self = weak.lock(); self && !self->finished_)
                step(*self, response, error);
        };
}

void PageLoad::fetchPage() {
    const std::string url = page_->url;
    if (!isFetchable(url)) {
        // Only web addresses: a page never reads local files.
        std::weak_ptr<PageLoad> weak = weak_from_this();
        // Deferred for the same reason as in start: the error reaches `done` only after start has
        // returned.
        foundation::RunLoop::main().defer([weak, url] {
            if (auto self = weak.lock())
                self->finish(WebLoadError{url, "unsupported address", 0});
        });
        return;
    }
    auto request = net::HttpRequest::make(url);
    request.timeoutInterval = kTimeout;
    request.maxAnswerBytes = kMaxPageBytes;
    transport_->start(request, answerTo([url](PageLoad& self, net::HttpResponse& response,
                                              const net::HttpError* error) {
                          // A transport error carries status 0; a non-2xx answer carries its own,
                          // e.g. 404 gives "the page answered 404".
                          if (error)
                              return self.finish(WebLoadError{url, error->message, 0});
                          if (response.statusCode < 200 || response.statusCode > 299)
                              return self.finish(WebLoadError{
                                  url, "the page answered " + std::to_string(response.statusCode),
                                  response.statusCode});
                          self.parse(response.body);
                      }));
}

void PageLoad::parse(const std::string& html) {
    // The script refers to the document being replaced, so it goes first.
    page_->script.reset();
    page_->document = std::make_unique<HtmlDocument>(html, page_->url, page_->resources);
    if (page_->document->isEmpty())
        return finish(WebLoadError{page_->url, "the page cannot be shown", 0});
    // Re-entered after each round with the same text: the new document sees the fetched sheets in
    // the resources, and imports they name form the next wanted set.
    std::set<std::string> wanted = page_->document->wantedStylesheets();
    if (!wanted.empty() && stylesheetRounds_ < kStylesheetRounds &&
        page_->resources.stylesheets.size() < kMaxStylesheets)
        return fetchStylesheets(html, std::move(wanted));
    runScripts();
}

void PageLoad::fetchStylesheets(const std::string& html, std::set<std::string> wanted) {
    // Counted before any fetch, so the parse after this round cannot start a third.
    ++stylesheetRounds_;
    for (const auto& url : wanted) {
        // Stored plus in flight stays under kMaxStylesheets: with 14 stored and 5 wanted, two
        // fetches start and the rest are skipped.
        if (page_->resources.stylesheets.size() + stylesheetsPending_ >= kMaxStylesheets)
            break;
        ++stylesheetsPending_;
        auto request = net::HttpRequest::make(url);
        request.timeoutInterval = kTimeout;
        request.maxAnswerBytes = kMaxPageBytes;
        transport_->start(
            request, answerTo([url, html](PageLoad& self, net::HttpResponse& response,
                                          const net::HttpError* error) {
                // A sheet that cannot be had counts as empty: the page shows without it.
                bool ok = !error && response.statusCode >= 200 && response.statusCode <= 299;
                self.page_->resources.stylesheets[url] = ok ? response.body : std::string();
                // Only the round's last answer parses again, once, with all of its sheets stored.
                if (--self.stylesheetsPending_ == 0)
                    self.parse(html);
            }));
    }
    // No fetch started because the limit was already reached, so the page goes on without another
    // parse.
    if (stylesheetsPending_ == 0)
        runScripts();
}

void PageLoad::runScripts() {
    // Without a viewport function the page is laid out at zero size; scripts then run on a
    // laid-out page.
    gfx::Size size = viewport_ ? viewport_() : gfx::Size{};
    page_->document->layout(size.width, size.height);
    page_->script = std::make_unique<PageScript>(*page_->document);
    page_->script->runPageScripts(page_->document->scripts());
    fetchImages();
}

void PageLoad::fetchImages() {
    // At most kMaxImages loads, all drawing on the page's shared picture budget.
    for (const auto& url : page_->document->wantedImages()) {
        if (imageLoads_.size() >= kMaxImages)
            break;
        ++imagesPending_;
        std::weak_ptr<PageLoad> weak = weak_from_this();
        imageLoads_.push_back(net::WebImageLoader::shared().loadImage(
            url,
            [weak](const std::shared_ptr<gfx::Image>& image, const std::string& asked) {
                if (auto self = weak.lock(); self && !self->finished_)
                    self->imageArrived(asked, image);
            },
            page_->resources.pictureBudget));
    }
    // A page with no pictures finishes here, laid out once.
    if (imagesPending_ == 0)
        finish(std::nullopt);
}

void PageLoad::imageArrived(const std::string& url, const std::shared_ptr<gfx::Image>& image) {
    // A picture that failed is not stored and stays missing.
    if (image)
        page_->resources.images[url] = image;
    if (--imagesPending_ > 0)
        return;
    // Every load has answered, so no token is left to cancel.
    imageLoads_.clear();
    gfx::Size size = viewport_ ? viewport_() : gfx::Size{};
    // Laid out again, as the pictures' sizes can move the page.
    page_->document->layout(size.width, size.height);
    finish(std::nullopt);
}

void PageLoad::finish(std::optional<WebLoadError> error) {
    // A late answer or a second error cannot run `done` twice.
    if (finished_)
        return;
    finished_ = true;
    if (error) {
        // On error the page keeps no half-built document or script.
        page_->script.reset();
        page_->document.reset();
    }
    // Moved to a local first, so the callback stays alive while it runs even if it drops the last
    // reference to this load.
    auto done = std::move(done_);
    if (done)
        done(error);
}

}  // namespace ui::web
