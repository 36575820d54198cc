#include "platform/net/PictureDecoder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <future>
#include <new>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DecodablePicture.h"

using foundation::RunLoop;
using net::PictureDecoder;

namespace {

struct Delivered {
    int calls = 0;
    std::shared_ptr<gfx::Image> image;
    std::thread::id thread;
};

PictureDecoder::Done record(Delivered& d) {
    return [&d](const std::shared_ptr<gfx::Image>& image) {
        ++d.calls;
        d.image = image;
        d.thread = std::this_thread::get_id();
    };
}

std::shared_ptr<const std::vector<std::uint8_t>> pngBytes(int w, int h) {
    auto image = gfx::Image::create(w, h);
    std::fill(image->data(), image->data() + w * h, 0xFF00FF00u);
    return std::make_shared<const std::vector<std::uint8_t>>(image->pngData());
}

// A job that says when it has started and then holds its thread until released.
struct HeldJob {
    std::atomic<bool> started{false};
    std::atomic<int> runs{0};
    std::thread::id thread;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();

    PictureDecoder::Work work() {
        return [this] {
            thread = std::this_thread::get_id();
            ++runs;
            started = true;
            released.wait_for(std::chrono::seconds(10));
            return gfx::Image::create(2, 2);
        };
    }
};

class PictureDecoderTest : public ::testing::Test {
  protected:
    void SetUp() override { RunLoop::resetMain(std::make_shared<foundation::ManualClock>()); }
    void TearDown() override {
        decoder.reset();
        RunLoop::resetMain();
    }
    bool pump(const std::function<bool()>& until) { return RunLoop::main().runUntil(until, 10.0); }

    std::shared_ptr<PictureDecoder> decoder = PictureDecoder::create();
};

// The long work holds its own thread, not the loop: the loop goes on meanwhile, and the
// result comes back through it.
TEST_F(PictureDecoderTest, TheLoopKeepsTurningWhileAPictureDecodesAndGetsTheResult) {
    HeldJob job;
    Delivered d;
    decoder->run(job.work(), record(d));
    ASSERT_TRUE(pump([&] { return job.started.load(); }));
    bool deferredRan = false;
    RunLoop::main().defer([&] { deferredRan = true; });
    ASSERT_TRUE(pump([&] { return deferredRan; }));
    EXPECT_EQ(d.calls, 0) << "the work ran on the loop";
    EXPECT_EQ(decoder->pendingCount(), 1u);

    job.release.set_value();
    ASSERT_TRUE(pump([&] { return d.calls > 0; }));
    EXPECT_NE(job.thread, std::this_thread::get_id());
    EXPECT_EQ(d.thread, std::this_thread::get_id());
    ASSERT_TRUE(d.image);
    EXPECT_EQ(d.image->pixelWidth(), 2);
    EXPECT_EQ(decoder->pendingCount(), 0u);
}

TEST_F(PictureDecoderTest, PicturesComeBackInOrderFromTheLoopDamagedOnesAsNone) {
    auto whole = gfx::DecodablePicture::check(pngBytes(5, 4));
    auto bytes = *pngBytes(40, 40);
    bytes.resize(bytes.size() / 2);  // the header is whole: only decoding finds the damage
    auto cut = gfx::DecodablePicture::check(
        std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
    ASSERT_TRUE(whole);
    ASSERT_TRUE(cut);

    std::vector<std::string> order;
    std::shared_ptr<gfx::Image> first, second;
    decoder->decode(*cut, [&](const std::shared_ptr<gfx::Image>& image) {
        order.push_back("cut");
        first = image;
    });
    decoder->decode(*whole, [&](const std::shared_ptr<gfx::Image>& image) {
        order.push_back("whole");
        second = image;
    });
    EXPECT_TRUE(order.empty()) << "a completion ran inside the call";
    ASSERT_TRUE(pump([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"cut", "whole"}));
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pixelAt(4, 3), gfx::Color::rgba(0, 1, 0));
}

// The owner may go while a picture decodes: that one is waited for, the rest are dropped with
// what they hold, and nothing is called.
TEST_F(PictureDecoderTest, GoingAwayMidDecodeDropsTheQueueAndCallsNothing) {
    HeldJob job;
    Delivered running, queued;
    auto held = std::make_shared<int>(0);
    decoder->run(job.work(), record(running));
    decoder->run(
        [held] {
            ++*held;
            return gfx::Image::create(1, 1);
        },
        record(queued));
    ASSERT_TRUE(pump([&] { return job.started.load(); }));

    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        job.release.set_value();
    });
    decoder.reset();
    releaser.join();
    RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(job.runs, 1);
    EXPECT_EQ(*held, 0);
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(running.calls, 0);
    EXPECT_EQ(queued.calls, 0);
}

// A completion may let go of the decoder while others are on their way.
TEST_F(PictureDecoderTest, ACompletionMayLetGoOfTheDecoder) {
    Delivered second;
    bool firstRan = false;
    decoder->run([] { return gfx::Image::create(1, 1); },
                 [&](const std::shared_ptr<gfx::Image>&) {
                     firstRan = true;
                     decoder.reset();
                 });
    decoder->run([] { return gfx::Image::create(1, 1); }, record(second));
    ASSERT_TRUE(pump([&] { return firstRan; }));
    RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_FALSE(decoder);
}

// Loops are replaced between tests while a decoder lives on: it follows the main loop.
TEST_F(PictureDecoderTest, AReplacedLoopStillGetsTheResults) {
    Delivered before, after;
    decoder->run([] { return gfx::Image::create(1, 1); }, record(before));
    ASSERT_TRUE(pump([&] { return before.calls > 0; }));
    RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    decoder->run([] { return gfx::Image::create(3, 1); }, record(after));
    ASSERT_TRUE(pump([&] { return after.calls > 0; }));
    ASSERT_TRUE(after.image);
    EXPECT_EQ(after.image->pixelWidth(), 3);
}

// With no descriptor left to wake the loop from a thread, the pictures are decoded on the loop
// itself: still after the call, and a decoding that throws comes back as none, as on the thread.
TEST_F(PictureDecoderTest, WithoutItsThreadTheLoopDecodesAndAThrowComesBackAsNone) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    auto onLoop = PictureDecoder::create();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

    Delivered thrown, whole;
    std::thread::id ranOn;
    onLoop->run([]() -> std::shared_ptr<gfx::Image> { throw std::bad_alloc(); }, record(thrown));
    onLoop->run(
        [&ranOn] {
            ranOn = std::this_thread::get_id();
            return gfx::Image::create(2, 1);
        },
        record(whole));
    EXPECT_EQ(thrown.calls + whole.calls, 0) << "a completion ran inside the call";
    ASSERT_TRUE(pump([&] { return whole.calls > 0; }));
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << "a thread started after all";
    EXPECT_EQ(thrown.calls, 1);
    EXPECT_FALSE(thrown.image);
    ASSERT_TRUE(whole.image);
    EXPECT_EQ(whole.image->pixelWidth(), 2);
    EXPECT_EQ(onLoop->pendingCount(), 0u);
}

}  // namespace
