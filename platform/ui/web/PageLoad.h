#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/net/CurlTransport.h"
#include "platform/net/WebImageLoader.h"
#include "platform/ui/WebViewDelegate.h"
#include "platform/ui/web/HtmlDocument.h"
#include "platform/ui/web/PageScript.h"

namespace ui::web {

// A page as a web view shows it. Members are destroyed script first, resources last, as each
// refers to the next.
struct LoadedPage {
    std::string url;
    PageResources resources;
    std::unique_ptr<HtmlDocument> document;
    std::unique_ptr<PageScript> script;
};

// One load: the page (fetched, or given as text), its style sheets, then its scripts run, then
// its pictures. Every step continues from the run loop; `done` runs once at the end, with an
// error when the page itself could not be had. Dropping the load stops it without a word.
class PageLoad : public std::enable_shared_from_this<PageLoad> {
  public:
    using Done = std::function<void(const std::optional<WebLoadError>& error)>;
    using Viewport = std::function<gfx::Size()>;

    static constexpr std::size_t kMaxStylesheets = 16;
    static constexpr std::size_t kMaxImages = 64;
    static constexpr double kTimeout = 30;
    // A page or style sheet longer than this is not fetched on (the page fails, the sheet counts
    // as empty): far above real pages, which take some hundreds of kilobytes.
    static constexpr std::size_t kMaxPageBytes = 16u << 20;

    static std::shared_ptr<PageLoad> start(std::shared_ptr<LoadedPage> page,
                                           std::optional<std::string> html, Viewport viewport,
                                           Done done);
    ~PageLoad();

  private:
    PageLoad(std::shared_ptr<LoadedPage> page, Viewport viewport, Done done);

    void fetchPage();
    void parse(const std::string& html);
    void fetchStylesheets(const std::string& html, std::set<std::string> wanted);
    void runScripts();
    void fetchImages();
    void imageArrived(const std::string& url, const std::shared_ptr<gfx::Image>& image);
    void finish(std::optional<WebLoadError> error);
    std::function<void(net::HttpResponse&, const net::HttpError*)> answerTo(
        std::function<void(PageLoad&, net::HttpResponse&, const net::HttpError*)> step);

    std::shared_ptr<LoadedPage> page_;
    Viewport viewport_;
    Done done_;
    std::shared_ptr<net::CurlTransport> transport_;
    int stylesheetRounds_ = 0;
    std::size_t stylesheetsPending_ = 0;
    std::vector<net::WebImageLoader::Token> imageLoads_;
    std::size_t imagesPending_ = 0;
    bool finished_ = false;
};

}  // namespace ui::web
