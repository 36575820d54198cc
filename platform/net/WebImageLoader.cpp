/*
 * Drives each image load as a chain of steps keyed by a token in pending_. loadImage defers
 * lookOnDisk to the main run loop. lookOnDisk tries the memory cache, then disk bytes checked as a
 * picture, then fetch over the transport, and finishFetch checks the answer and decodes it. Each
 * finished step ends in deliver, which removes the pending entry, settles the budget and calls the
 * completion, so a token no longer in pending_ (cancelled or already delivered) makes later steps
 * do nothing. Every callback holds the loader weakly and is dropped once it is gone.
 * setImageWithURL adds per-view bindings on top, keyed by view address.
 */
#include "platform/net/WebImageLoader.h"

#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"

namespace net {

namespace {

// A function-local static, built on first use; resetShared empties it and the next shared() call
// creates a new loader.
std::shared_ptr<WebImageLoader>& sharedSlot() {
    static std::shared_ptr<WebImageLoader> loader;
    return loader;
}

// Copies the answer body into shared immutable bytes, the form that DecodablePicture::check is
// given here.
gfx::DecodablePicture::Bytes bytesOf(const std::string& body) {
    return std::make_shared<const std::vector<std::uint8_t>>(body.begin(), body.end());
}

}  // namespace

WebImageLoader& WebImageLoader::shared() {
    auto& slot = sharedSlot();
    if (!slot)
        slot = create();
    return *slot;
}

void WebImageLoader::resetShared() {
    sharedSlot().reset();
}

// Uses new because the constructor is private, so make_shared cannot reach it. A shared_ptr owner
// is needed because the callbacks use weak_from_this.
std::shared_ptr<WebImageLoader> WebImageLoader::create(std::filesystem::path diskFolder) {
    return std::shared_ptr<WebImageLoader>(new WebImageLoader(std::move(diskFolder)));
}

WebImageLoader::WebImageLoader(std::filesystem::path diskFolder)
    : cache_(std::move(diskFolder)),
      transport_(CurlTransport::create()),
      decoder_(PictureDecoder::create()) {}

WebImageLoader::Token WebImageLoader::loadImage(const std::string& url, Completion completion,
                                                std::shared_ptr<gfx::PictureBudget> budget) {
    // Tokens start at 1 and only grow, so 0 never names a load.
    Token token = nextToken_++;
    pending_[token] = {url, std::move(completion), std::move(budget)};
    std::weak_ptr<WebImageLoader> weak = weak_from_this();
    // Deferred so the completion never runs inside loadImage, even on a memory hit. The callback
    // looks the token up again, so a cancel made before this turn ends the load silently.
    foundation::RunLoop::main().defer([weak, token] {
        if (auto self = weak.lock())
            self->lookOnDisk(token);
    });
    return token;
}

void WebImageLoader::cancel(Token token) {
    auto it = pending_.find(token);
    if (it == pending_.end())
        return;
    // Gives back what reserve took for a decode in progress. That decode's callback then finds no
    // pending entry, so deliver does nothing, though the picture is still cached.
    if (it->second.budget)
        it->second.budget->giveBack(it->second.taken);
    pending_.erase(it);
}

void WebImageLoader::lookOnDisk(Token token) {
    auto it = pending_.find(token);
    if (it == pending_.end())
        return;
    // Copied so fetch and the decode callback keep the URL whatever later happens to the pending
    // entry.
    const std::string url = it->second.url;
    if (auto image = cache_.imageFromMemory(url)) {
        deliver(token, image);
        return;
    }
    auto bytes = cache_.bytesFromDisk(url);
    // Disk bytes that are missing or fail the picture check fall through to the network, as if
    // there were no disk copy.
    auto picture = bytes ? gfx::DecodablePicture::check(
                               std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)))
                         : std::nullopt;
    if (!picture) {
        fetch(token, url);
        return;
    }
    // A disk picture over the budget ends the load with none; no fetch is tried.
    if (!reserve(token, *picture)) {
        deliver(token, nullptr);
        return;
    }
    std::weak_ptr<WebImageLoader> weak = weak_from_this();
    decoder_->decode(std::move(*picture),
                     [weak, token, url](const std::shared_ptr<gfx::Image>& image) {
                         auto self = weak.lock();
                         if (!self)
                             return;
                         // A disk copy that fails to decode is fetched again. Its budget share
                         // stays held until reserve in finishFetch gives it back and takes a new
                         // one, or deliver gives it back.
                         if (!image) {
                             self->fetch(token, url);
                             return;
                         }
                         self->cache_.storeInMemory(url, image);
                         self->deliver(token, image);
                     });
}

void WebImageLoader::fetch(Token token, const std::string& url) {
    std::weak_ptr<WebImageLoader> weak = weak_from_this();
    HttpRequest request = HttpRequest::make(url);
    request.maxAnswerBytes = kMaxPictureBytes;
    transport_->start(request, [weak, token, url](HttpResponse& response, const HttpError* error) {
        if (auto self = weak.lock())
            self->finishFetch(token, url, response, error);
    });
}

void WebImageLoader::finishFetch(Token token, const std::string& url, HttpResponse& response,
                                 const HttpError* error) {
    std::optional<gfx::DecodablePicture> picture;
    // Only a 2xx answer with no transport error is checked. Anything else, or bytes that are not a
    // picture, delivers what the memory cache holds for the URL, which may be none.
    if (!error && response.statusCode >= 200 && response.statusCode <= 299)
        picture = gfx::DecodablePicture::check(bytesOf(response.body));
    if (!picture) {
        deliver(token, cache_.imageFromMemory(url));
        return;
    }
    if (!reserve(token, *picture)) {
        deliver(token, nullptr);
        return;
    }
    // Taken before the picture is moved into the decoder, so the callback can still write the
    // bytes to disk.
    gfx::DecodablePicture::Bytes bytes = picture->bytes();
    std::weak_ptr<WebImageLoader> weak = weak_from_this();
    decoder_->decode(std::move(*picture),
                     [weak, token, url, bytes](const std::shared_ptr<gfx::Image>& image) {
                         auto self = weak.lock();
                         if (!self)
                             return;
                         // Disk is written only after a successful decode, so bytes that failed to
                         // decode are not kept.
                         if (image) {
                             self->cache_.storeInMemory(url, image);
                             self->cache_.storeOnDisk(url, *bytes);
                         }
                         // Delivers from the memory cache rather than image, so a failed decode
                         // still hands back an earlier cached picture if there is one.
                         self->deliver(token, self->cache_.imageFromMemory(url));
                     });
}

// Gives back the previous share before taking, so a load that reserves twice holds one share. For
// example, 4 MB taken for a disk picture that failed to decode, then a 1 MB fetched picture: 4 is
// given back, 1 is taken, and taken becomes 1. On a failed take, taken stays 0, so deliver gives
// back nothing more.
bool WebImageLoader::reserve(Token token, const gfx::DecodablePicture& picture) {
    auto it = pending_.find(token);
    if (it == pending_.end() || !it->second.budget)
        return true;
    Pending& pending = it->second;
    pending.budget->giveBack(pending.taken);
    pending.taken = 0;
    if (!pending.budget->take(picture.decodedBytes()))
        return false;
    pending.taken = picture.decodedBytes();
    return true;
}

void WebImageLoader::deliver(Token token, std::shared_ptr<gfx::Image> image) {
    auto it = pending_.find(token);
    if (it == pending_.end())
        return;
    // Moved out and erased before the completion runs, so a completion that starts or cancels
    // loads cannot reach this entry, and a second deliver for the token does nothing.
    Pending pending = std::move(it->second);
    pending_.erase(it);
    // What is handed back is what the budget keeps: a picture from memory takes its share
    // now, and a load that ends without a picture gives its share back.
    if (pending.budget) {
        pending.budget->giveBack(pending.taken);
        // Takes the delivered image's own size, stride times pixel height. For example, a stride
        // of 4096 and a height of 1024 take 4 MB. If that no longer fits, the completion gets
        // none.
        if (image &&
            !pending.budget->take(static_cast<std::size_t>(image->stride()) * image->pixelHeight()))
            image = nullptr;
    }
    if (pending.completion)
        pending.completion(image, pending.url);
}

void WebImageLoader::setImageWithURL(const std::shared_ptr<ui::ImageView>& view,
                                     const std::string& url, Completion completion) {
    if (!view)
        return;
    // Cancels the view's earlier load first, so its completion never runs and its late picture
    // cannot cover this one.
    cancelCurrentImageLoad(*view);
    // Each call also sweeps the bindings of freed views.
    forgetGoneViews();

    // A memory hit shows at once. The load still runs and its completion still fires, but shown
    // keeps it from setting the picture a second time.
    auto cached = cache_.imageFromMemory(url);
    if (cached)
        view->setImage(cached);

    std::weak_ptr<WebImageLoader> weakSelf = weak_from_this();
    std::weak_ptr<ui::ImageView> weakView = view;
    // The raw address is the map key; bindingOf compares the weak pointer, so a new view at a
    // freed address is not taken for the old one.
    const ui::ImageView* key = view.get();
    bool shown = cached != nullptr;
    // The token is known only after loadImage returns, so the completion reads it through this
    // shared cell. Comparing it means a completion erases only its own binding, never a newer one
    // under the same key.
    auto ownToken = std::make_shared<Token>(0);
    Token token = loadImage(
        url, [weakSelf, weakView, key, shown, ownToken, completion = std::move(completion)](
                 const std::shared_ptr<gfx::Image>& image, const std::string& loaded) {
            auto view = weakView.lock();
            // The binding is removed even when the view is gone, so loadingURL turns empty once
            // the load ends.
            if (auto self = weakSelf.lock()) {
                auto it = self->bindings_.find(key);
                if (it != self->bindings_.end() && it->second.token == *ownToken)
                    self->bindings_.erase(it);
            }
            if (!view)
                return;
            if (image && !shown)
                view->setImage(image);
            if (completion)
                completion(image, loaded);
        });
    *ownToken = token;
    // The completion never runs inside loadImage, so this binding exists before the completion can
    // look for it.
    bindings_[key] = {view, token, url};
}

void WebImageLoader::cancelCurrentImageLoad(const ui::ImageView& view) {
    if (const Binding* binding = bindingOf(view)) {
        cancel(binding->token);
        bindings_.erase(&view);
    }
}

std::string WebImageLoader::loadingURL(const ui::ImageView& view) const {
    const Binding* binding = bindingOf(view);
    return binding ? binding->url : std::string();
}

const WebImageLoader::Binding* WebImageLoader::bindingOf(const ui::ImageView& view) const {
    auto it = bindings_.find(&view);
    // An entry left by a freed view at the same address is not this view's.
    if (it == bindings_.end() || it->second.view.lock().get() != &view)
        return nullptr;
    return &it->second;
}

// Drops the bindings whose view has been freed, along with their pending loads, erasing them
// directly so no completion runs for them.
void WebImageLoader::forgetGoneViews() {
    std::erase_if(bindings_, [this](const auto& entry) {
        if (!entry.second.view.expired())
            return false;
        pending_.erase(entry.second.token);
        return true;
    });
}

}  // namespace net
