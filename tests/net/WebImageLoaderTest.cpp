/*
 * Exercises WebImageLoader end to end against a local StubServer, with the main RunLoop reset to a
 * manual clock in SetUp so every completion is seen by driving the loop. Loads go either into an
 * ImageView through setImageWithURL or to a bare completion through loadImage. Each test checks
 * when the completion runs, what the view ends up showing, and what lands in the memory and disk
 * caches of WebImageCache, whose paths are inspected directly. Helpers build the response bodies:
 * one-colour PNGs, a PNG whose header promises far more pixels than its bytes hold, and
 * progressive JPEGs with a chosen scan count.
 */
#include "platform/net/WebImageLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ImageViewWebImage.h"
#include "platform/ui/ImageView.h"
#include "tests/graphics/ProgressiveJpeg.h"
#include "tests/support/StubServer.h"
#include "tests/support/TempFolder.h"

// The image library's deflate, which it exports without declaring it in its header.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len,
                                             int quality);

using foundation::RunLoop;
using net::WebImageLoader;
using testsupport::StubServer;

namespace {

// A PNG of one colour (opaque ARGB), w by h pixels.
std::string pngOf(std::uint32_t argb, int w = 4, int h = 3) {
    // Every pixel gets the same value, so the first pixel of a decoded result is enough to tell
    // red from blue.
    auto image = gfx::Image::create(w, h);
    for (int i = 0; i < w * h; ++i)
        image->data()[i] = argb;
    auto bytes = image->pngData();
    return {bytes.begin(), bytes.end()};
}

// A small PNG that declares w by h black pixels (one bit each): a few kilobytes that would
// decode to w * h * 4 bytes, twice.
std::string bombPngOf(int w, int h) {
    // Bitwise CRC-32 over chunk type and data, which ends every PNG chunk; a wrong value could get
    // the file rejected before its size is ever weighed.
    auto crc = [](const std::string& bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // Lays out the big-endian data length, the type, the data, then the CRC of type and data.
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc(type + data));
    };
    // Each row is one filter byte plus w bits packed eight to a byte, all zero; for 5000 by 5000
    // that is 5000 * 626 = 3,130,000 bytes, which deflate shrinks to a few kilobytes.
    std::string rows(static_cast<std::size_t>(h) * (1 + (w + 7) / 8), '\0');
    int zlen = 0;
    unsigned char* z = stbi_zlib_compress(reinterpret_cast<unsigned char*>(rows.data()),
                                          static_cast<int>(rows.size()), &zlen, 5);
    std::string idat(reinterpret_cast<char*>(z), static_cast<std::size_t>(zlen));
    // The compressor's buffer is released with free only after its bytes are copied into idat.
    std::free(z);
    // Bit depth 1 and colour type 0, then zero compression, filter and interlace methods.
    const std::string header = be32(w) + be32(h) + std::string{1, 0, 0, 0, 0};  // 1-bit grey
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", idat) + chunk("IEND", "");
}

std::string manyScanJpegOf(int scans) {
    // Builds a 64 by 48 progressive JPEG whose scan script has the given number of scans; the
    // tests use 10 for an ordinary picture and 5000 for one the loader must refuse.
    auto bytes = gfxtest::progressiveJpeg(64, 48, {76, 85, 255}, gfxtest::manyScanScript(3, scans));
    return {bytes.begin(), bytes.end()};
}

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// delay and cutAfter go to the stub unchanged; the 'cut short' case passes 40 to end a 64 by 64
// PNG after 40 bytes.
StubServer::Answer answerOf(int status, std::string body, std::string type, double delay = 0,
                            std::optional<std::size_t> cutAfter = std::nullopt) {
    StubServer::Answer a;
    a.status = status;
    a.body = std::move(body);
    a.contentType = std::move(type);
    a.delay = delay;
    a.cutAfter = cutAfter;
    return a;
}

// Returns 0 for a null image, equal to neither kRed nor kBlue, so a missing picture fails pixel
// comparisons instead of crashing.
std::uint32_t firstPixel(const std::shared_ptr<gfx::Image>& image) {
    return image ? image->data()[0] : 0;
}

struct Outcome {
    int calls = 0;
    std::shared_ptr<gfx::Image> image;
    std::string url;
};

class WebImageLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test starts from a fresh main loop on a manual clock, and the loader created next
        // is built while that loop is in place.
        RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        loader = WebImageLoader::create(disk.path());
        stub.answer("red.png", StubServer::Answer::text(pngOf(kRed), "image/png"));
        stub.answer("blue.png", StubServer::Answer::text(pngOf(kBlue), "image/png"));
    }
    void TearDown() override {
        // The loader is dropped before the main loop is reset, the reverse of the order SetUp
        // built them in.
        loader.reset();
        RunLoop::resetMain();
    }

    std::string url(const std::string& name) const { return stub.baseAddress() + name; }
    // Captures o by reference, so o must outlive any call the loader can still make.
    WebImageLoader::Completion record(Outcome& o) {
        return [&o](const std::shared_ptr<gfx::Image>& image, const std::string& url) {
            ++o.calls;
            o.image = image;
            o.url = url;
        };
    }
    void waitFor(Outcome& o) {
        // A fatal assertion here only leaves waitFor, so after a timeout the caller goes on and
        // its own expectations fail.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return o.calls > 0; }, 10.0));
    }
    // Lets late answers arrive, if any would.
    void settle(double seconds = 0.2) {
        // The predicate never holds, so the loop always runs for the full time given.
        RunLoop::main().runUntil([] { return false; }, seconds);
    }

    testsupport::TempFolder disk;
    StubServer stub;
    std::shared_ptr<WebImageLoader> loader;
};

TEST_F(WebImageLoaderTest, LoadsIntoTheViewFromTheLoopThenFromMemoryWithoutTheNetwork) {
    auto view = ui::ImageView::create();
    Outcome o;
    loader->setImageWithURL(view, url("red.png"), record(o));
    // No synchronous callback: the view stays empty and loadingURL reports the request until the
    // loop delivers it.
    EXPECT_EQ(o.calls, 0) << "completion ran inside the call";
    EXPECT_EQ(view->image(), nullptr);
    EXPECT_EQ(loader->loadingURL(*view), url("red.png"));
    waitFor(o);
    EXPECT_EQ(o.url, url("red.png"));
    ASSERT_TRUE(o.image);
    EXPECT_EQ(view->image(), o.image);
    EXPECT_EQ(firstPixel(view->image()), kRed);
    EXPECT_EQ(view->image()->size().width, 4);
    // After delivery the view no longer counts as loading, and the server saw the URL exactly
    // once.
    EXPECT_EQ(loader->loadingURL(*view), "");
    EXPECT_EQ(stub.requestCount("red.png"), 1u);

    // A second view gets the picture at once from memory; its completion still waits for the loop.
    auto other = ui::ImageView::create();
    Outcome o2;
    loader->setImageWithURL(other, url("red.png"), record(o2));
    // From memory the image is set at once and is the very object the first view got; requestCount
    // staying at 1 shows no second fetch.
    EXPECT_EQ(other->image(), o.image);
    EXPECT_EQ(o2.calls, 0);
    waitFor(o2);
    EXPECT_EQ(o2.image, o.image);
    EXPECT_EQ(stub.requestCount("red.png"), 1u);
}

TEST_F(WebImageLoaderTest, AFreshLoaderFindsThePictureOnDisk) {
    Outcome o;
    loader->loadImage(url("blue.png"), record(o));
    waitFor(o);
    EXPECT_TRUE(std::filesystem::exists(loader->cache().diskPath(url("blue.png"))));

    // A second loader on the same folder starts with empty memory, so its blue can come only from
    // disk; the request count stays at 1.
    auto next = WebImageLoader::create(disk.path());
    Outcome o2;
    next->loadImage(url("blue.png"), record(o2));
    waitFor(o2);
    EXPECT_EQ(firstPixel(o2.image), kBlue);
    EXPECT_EQ(stub.requestCount("blue.png"), 1u);
}

TEST_F(WebImageLoaderTest, ADiskFileOfAnotherUrlOrDamagedIsAMiss) {
    // Planted where the URL's file goes: a file naming another URL, then a damaged picture.
    const std::string u = url("red.png");
    auto path = loader->cache().diskPath(u);
    std::filesystem::create_directories(path.parent_path());
    // The first file names blue.png and holds a good blue PNG, the second names the right URL but
    // holds no PNG; either way the loader must fetch red from the server.
    for (const std::string& content : {url("blue.png") + "\n" + pngOf(kBlue), u + "\nnot a png"}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        auto fresh = WebImageLoader::create(disk.path());
        Outcome o;
        fresh->loadImage(u, record(o));
        waitFor(o);
        EXPECT_EQ(firstPixel(o.image), kRed);
    }
    // One fetch per planted file, since neither was accepted from disk.
    EXPECT_EQ(stub.requestCount("red.png"), 2u);
}

TEST_F(WebImageLoaderTest, AFailedLoadLeavesTheViewAsItWasAndCachesNothing) {
    struct Case {
        const char* name;
        StubServer::Answer answer;
    };
    // Every case must end with a null image, the view still showing before, and neither cache
    // holding the URL.
    const Case cases[] = {
        {"not found", answerOf(404, "missing", "text/plain")},
        {"server error with a picture", answerOf(500, pngOf(kBlue), "image/png")},
        {"not a picture", StubServer::Answer::text("<html></html>", "text/html")},
        {"cut short", answerOf(200, pngOf(kBlue, 64, 64), "image/png", 0, 40)},
        {"more pixels than may be decoded", answerOf(200, bombPngOf(5000, 5000), "image/png")},
        {"more scans than a picture needs", answerOf(200, manyScanJpegOf(5000), "image/jpeg")},
        {"a file longer than a picture may be",
         StubServer::Answer::filled(pngOf(kBlue),
                                    WebImageLoader::kMaxPictureBytes + 1 - pngOf(kBlue).size(),
                                    std::nullopt, "image/png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stub.answer("bad.png", c.answer);
        auto view = ui::ImageView::create();
        auto before = gfx::Image::create(1, 1);
        view->setImage(before);
        Outcome o;
        loader->setImageWithURL(view, url("bad.png"), record(o));
        waitFor(o);
        EXPECT_EQ(o.image, nullptr);
        EXPECT_EQ(view->image(), before);
        EXPECT_EQ(loader->cache().imageFromMemory(url("bad.png")), nullptr);
        EXPECT_FALSE(std::filesystem::exists(loader->cache().diskPath(url("bad.png"))));
    }
    // Once the server has the picture, the next load gets it.
    stub.answer("bad.png", StubServer::Answer::text(pngOf(kRed), "image/png"));
    auto view = ui::ImageView::create();
    Outcome o;
    loader->setImageWithURL(view, url("bad.png"), record(o));
    waitFor(o);
    EXPECT_EQ(firstPixel(view->image()), kRed);
}

// The bound is on the file: one that fills it (its picture, then anything) still shows.
TEST_F(WebImageLoaderTest, APictureFileAtItsBoundShows) {
    const std::string png = pngOf(kBlue);
    // Padded so the body ends exactly at kMaxPictureBytes; the PNG must still decode despite the
    // trailing fill.
    stub.answer("full.png",
                StubServer::Answer::filled(png, WebImageLoader::kMaxPictureBytes - png.size(),
                                           std::nullopt, "image/png"));
    Outcome o;
    loader->loadImage(url("full.png"), record(o));
    waitFor(o);
    EXPECT_EQ(firstPixel(o.image), kBlue);
}

TEST_F(WebImageLoaderTest, APictureRefusedBeforeDecodingSaysWhyOnceAndAUsualOneShows) {
    stub.answer("scans.jpg", answerOf(200, manyScanJpegOf(5000), "image/jpeg"));
    stub.answer("usual.jpg", answerOf(200, manyScanJpegOf(10), "image/jpeg"));
    auto view = ui::ImageView::create();
    auto placeholder = gfx::Image::create(1, 1);
    view->setImage(placeholder);
    // LogCapture collects log lines from here on, so the refusal must write exactly one line
    // naming the scan count.
    foundation::LogCapture log;
    Outcome refused;
    loader->setImageWithURL(view, url("scans.jpg"), record(refused));
    waitFor(refused);
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("5000 scans")) << log.lines()[0];

    Outcome usual;
    loader->setImageWithURL(view, url("usual.jpg"), record(usual));
    waitFor(usual);
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->pixelWidth(), 64);
    // The 10-scan picture must decode at full width, with two distant pixels of equal red above
    // 0.95, and add no log line.
    EXPECT_EQ(view->image()->pixelAt(10, 10).red, view->image()->pixelAt(63, 47).red);
    EXPECT_GT(view->image()->pixelAt(10, 10).red, 0.95);
    EXPECT_EQ(log.lines().size(), 1u);
}

// Pictures are decoded on a thread of the loader's: one that goes away meanwhile waits for it
// and calls nobody.
TEST_F(WebImageLoaderTest, ALoaderThatGoesAwayWhileAPictureDecodesCallsNobody) {
    // A 1024 by 1024 picture gives the decode enough work that the loader can be dropped while it
    // runs.
    auto big = gfxtest::progressiveJpeg(1024, 1024, {76, 85, 255}, gfxtest::usualScanScript(3));
    stub.answer("big.jpg", answerOf(200, std::string(big.begin(), big.end()), "image/jpeg"));
    auto view = ui::ImageView::create();
    Outcome o;
    loader->setImageWithURL(view, url("big.jpg"), record(o));
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            // Once the stub has served the request and no transfer is in flight, the bytes have
            // arrived and decoding has begun or finished.
            return stub.requestCount("big.jpg") == 1 && net::CurlTransport::inFlightCount() == 0;
        },
        10.0));
    // Drops the test's reference to the loader, then runs the loop a while so any stray completion
    // would show.
    loader.reset();
    settle();
    EXPECT_EQ(o.calls, 0);
    EXPECT_EQ(view->image(), nullptr);
}

TEST_F(WebImageLoaderTest, UnusableAddressesFailWithoutReachingAnyone) {
    // Points at a real PNG written just below, so a failure shows file URLs are refused, not
    // merely missing.
    const std::string files = "file://" + (disk.path() / "x.png").string();
    std::ofstream(disk.path() / "x.png", std::ios::binary) << pngOf(kRed);
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(StubServer::refusingPort()) + "/a.png";
    // An empty string, a non-URL, a file URL and a port that refuses connections; each must still
    // call back through the loop with no image.
    for (const std::string& u : {std::string(), std::string("not a url"), files, refused}) {
        SCOPED_TRACE(u);
        auto view = ui::ImageView::create();
        Outcome o;
        loader->setImageWithURL(view, u, record(o));
        waitFor(o);
        EXPECT_EQ(o.image, nullptr);
        EXPECT_EQ(view->image(), nullptr);
    }
}

TEST_F(WebImageLoaderTest, ANewerUrlCancelsTheOlderLoadSoItsLateAnswerIsDropped) {
    stub.answer("slow.png", answerOf(200, pngOf(kRed), "image/png", 0.3));
    auto view = ui::ImageView::create();
    Outcome slow, fast;
    loader->setImageWithURL(view, url("slow.png"), record(slow));
    // Running due work lets the slow request start before the newer URL replaces it.
    RunLoop::main().runDue();
    loader->setImageWithURL(view, url("blue.png"), record(fast));
    waitFor(fast);
    EXPECT_EQ(firstPixel(view->image()), kBlue);

    // The cancelled request still finishes and caches its picture; only its completion and its
    // view update are dropped.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return loader->cache().imageFromMemory(url("slow.png")) != nullptr; }, 10.0));
    settle();
    EXPECT_EQ(slow.calls, 0);
    EXPECT_EQ(firstPixel(view->image()), kBlue) << "the late answer covered the newer picture";
    EXPECT_EQ(loader->pendingCount(), 0u);
}

TEST_F(WebImageLoaderTest, CancellingLeavesTheViewAloneAndAGoneViewIsNotTouched) {
    stub.answer("slow.png", answerOf(200, pngOf(kRed), "image/png", 0.2));
    auto view = ui::ImageView::create();
    Outcome cancelled;
    loader->setImageWithURL(view, url("slow.png"), record(cancelled));
    net::cancelCurrentImageLoad(*view);  // the shared loader knows nothing of it: harmless
    // Cancelling through the loader that started the load clears loadingURL at once.
    loader->cancelCurrentImageLoad(*view);
    EXPECT_EQ(loader->loadingURL(*view), "");

    auto gone = ui::ImageView::create();
    Outcome goneOutcome;
    loader->setImageWithURL(gone, url("slow.png"), record(goneOutcome));
    // The view is destroyed while its load is in flight; the loader must not call back for it.
    gone.reset();

    // Waits until the answer is cached, proving the load ran to completion, then settles so any
    // wrongful callback would have run.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return loader->cache().imageFromMemory(url("slow.png")) != nullptr; }, 10.0));
    settle();
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(goneOutcome.calls, 0);
    EXPECT_EQ(view->image(), nullptr);
}

// A link planted where the cache writes would have it overwrite whatever the link points to.
TEST_F(WebImageLoaderTest, TheDiskCacheFollowsNoLinkPlantedInItsFolder) {
    const std::string u = url("red.png");
    const std::string png = pngOf(kRed);
    const std::vector<std::uint8_t> bytes(png.begin(), png.end());
    // Links are planted at the final path and at that path plus .part and .tmp, so storing must
    // not write through a link under any of these names.
    for (const char* suffix : {".part", ".tmp", ""}) {
        SCOPED_TRACE(suffix);
        testsupport::TempFolder folder, elsewhere;
        net::WebImageCache cache(folder.path());
        const auto victim = elsewhere.path() / "victim.txt";
        std::ofstream(victim) << "keep me";
        auto planted = cache.diskPath(u);
        planted += suffix;
        std::filesystem::create_directories(planted.parent_path());
        std::filesystem::create_symlink(victim, planted);

        // Storing must not write through the link: the victim keeps its text, the bytes read back,
        // and the final path is no symlink.
        cache.storeOnDisk(u, bytes);
        std::ifstream in(victim);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "keep me");
        EXPECT_EQ(cache.bytesFromDisk(u), bytes);
        EXPECT_FALSE(std::filesystem::is_symlink(cache.diskPath(u)));
        // Nothing is left beside the picture but what was planted.
        std::size_t files = 0;
        // Counts entries directly in the folder other than the planted link and the picture's
        // path, catching any leftover temporary file.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            files += entry.path() != planted && entry.path() != cache.diskPath(u);
        EXPECT_EQ(files, 0u);
    }
}

TEST_F(WebImageLoaderTest, MemoryKeepsTheMostRecentlyUsedWithinItsLimit) {
    net::WebImageCache cache(disk.path());
    // Cost is 4 bytes per pixel, so a 10 by 10 image costs 400 and the limit of 800 holds two.
    const std::size_t cost = 10 * 10 * 4;
    cache.setMemoryLimit(2 * cost);
    cache.storeInMemory("a", gfx::Image::create(10, 10));
    cache.storeInMemory("b", gfx::Image::create(10, 10));
    EXPECT_TRUE(cache.imageFromMemory("a"));  // a is now the most recent
    // Storing c evicts the least recently used entry, which is b now that a was read.
    cache.storeInMemory("c", gfx::Image::create(10, 10));
    EXPECT_TRUE(cache.imageFromMemory("a"));
    EXPECT_FALSE(cache.imageFromMemory("b"));
    EXPECT_TRUE(cache.imageFromMemory("c"));
    EXPECT_EQ(cache.memoryCost(), 2 * cost);
    // 40 by 40 costs 6400, alone over the limit of 800: every other entry goes and big itself
    // stays.
    cache.storeInMemory("big", gfx::Image::create(40, 40));  // alone above the limit: kept alone
    EXPECT_TRUE(cache.imageFromMemory("big"));
    EXPECT_FALSE(cache.imageFromMemory("a"));
}

TEST_F(WebImageLoaderTest, TheSharedLoaderKeepsItsDiskCacheBesideTheUserDefaults) {
    testsupport::TempFolder data;
    // Standard user defaults point at a temporary folder and the shared loader is rebuilt so it
    // uses that location.
    foundation::UserDefaults::resetStandard(data.path());
    WebImageLoader::resetShared();
    auto view = ui::ImageView::create();
    Outcome o;
    net::setImageWithURL(view, url("red.png"), record(o));
    waitFor(o);
    EXPECT_EQ(firstPixel(view->image()), kRed);
    auto path = WebImageLoader::shared().cache().diskPath(url("red.png"));
    EXPECT_EQ(path.parent_path(), data.path() / "cache" / "images");
    EXPECT_TRUE(std::filesystem::exists(path));
    // Reset again so later tests do not inherit a shared loader bound to this test's folder.
    WebImageLoader::resetShared();
}

}  // namespace
