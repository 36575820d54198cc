#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/graphics/PictureBudget.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/PictureDecoder.h"
#include "platform/net/WebImageCache.h"

namespace ui {
class ImageView;
}

namespace net {

// Fetches pictures by URL for image views: from its memory cache, then its disk cache, then
// the network (http and https only). Pictures are checked on the loop and decoded on a thread
// of their own. Completions run from the main run loop, never inside the call that asked. A
// load that fails leaves everything as it was; a cancelled load never calls its completion (its
// picture is still cached when it arrives).
class WebImageLoader : public std::enable_shared_from_this<WebImageLoader> {
  public:
    // The picture, or none when it could not be had; the URL as asked.
    using Completion =
        std::function<void(const std::shared_ptr<gfx::Image>& image, const std::string& url)>;
    using Token = std::uint64_t;

    // A picture's file past this is not fetched on (the load fails): the largest picture
    // decoded, 4096 x 4096, takes a few megabytes as a photograph's JPEG, and a page fetches up
    // to 64 pictures at once.
    static constexpr std::size_t kMaxPictureBytes = 16u << 20;

    // The loader image views share; resetShared() gives a fresh one (tests).
    static WebImageLoader& shared();
    static void resetShared();

    static std::shared_ptr<WebImageLoader> create(std::filesystem::path diskFolder = {});

    WebImageCache& cache() { return cache_; }

    // One load; the token cancels it. With a budget, the picture's decoded bytes are taken
    // from it before decoding: one that does not fit is not decoded and comes back as none. A
    // picture handed back keeps its share; a load that ends without one, or is cancelled, gives
    // its share back.
    Token loadImage(const std::string& url, Completion completion,
                    std::shared_ptr<gfx::PictureBudget> budget = {});
    void cancel(Token token);

    // The view shows the picture at the URL once it is here (at once from the memory cache),
    // then the completion runs. A newer URL for the same view cancels the older load, so a late
    // answer never covers a newer picture. A failed load leaves the view's picture as it was.
    void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                         Completion completion = {});
    void cancelCurrentImageLoad(const ui::ImageView& view);
    // The URL the view is loading now, empty when none.
    std::string loadingURL(const ui::ImageView& view) const;

    std::size_t pendingCount() const { return pending_.size(); }

  private:
    struct Pending {
        std::string url;
        Completion completion;
        std::shared_ptr<gfx::PictureBudget> budget;
        std::size_t taken = 0;  // from the budget, for the picture being decoded
    };
    struct Binding {
        std::weak_ptr<ui::ImageView> view;
        Token token = 0;
        std::string url;
    };

    explicit WebImageLoader(std::filesystem::path diskFolder);

    void lookOnDisk(Token token);
    void fetch(Token token, const std::string& url);
    void finishFetch(Token token, const std::string& url, HttpResponse& response,
                     const HttpError* error);
    // False when the picture does not fit the load's budget: then it is delivered as none.
    bool reserve(Token token, const gfx::DecodablePicture& picture);
    void deliver(Token token, std::shared_ptr<gfx::Image> image);
    const Binding* bindingOf(const ui::ImageView& view) const;
    void forgetGoneViews();

    WebImageCache cache_;
    std::shared_ptr<CurlTransport> transport_;
    std::shared_ptr<PictureDecoder> decoder_;
    std::map<Token, Pending> pending_;
    std::map<const ui::ImageView*, Binding> bindings_;
    Token nextToken_ = 1;
};

}  // namespace net
