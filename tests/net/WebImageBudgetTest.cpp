/*
 * PNGs served by a stub server are loaded through WebImageLoader with a gfx::PictureBudget, and
 * the tests check how the budget is charged and given back. Every picture served is the same 4 by
 * 3 PNG, and each charges kPictureBytes. A load that needs more than is left comes back as no
 * picture and is not decoded. Loads that end without a picture, or are cancelled after charging,
 * return their share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/PictureBudget.h"
#include "platform/net/WebImageLoader.h"
#include "tests/support/StubServer.h"
#include "tests/support/TempFolder.h"

using foundation::RunLoop;
using net::WebImageLoader;
using testsupport::StubServer;

namespace {

constexpr int kBudgetPngWidth = 4, kBudgetPngHeight = 3;
// 4 × 3 pixels × 4 bytes = 48: the decoded pixels are charged, not the PNG's length.
constexpr std::size_t kPictureBytes = kBudgetPngWidth * kBudgetPngHeight * 4;

std::string budgetPng(std::uint32_t argb) {
    auto image = gfx::Image::create(kBudgetPngWidth, kBudgetPngHeight);
    std::fill(image->data(), image->data() + kBudgetPngWidth * kBudgetPngHeight, argb);
    auto bytes = image->pngData();
    return {bytes.begin(), bytes.end()};
}

class WebImageBudgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        // Each test gets a fresh loader on its own temporary folder, so no cached picture carries
        // over between tests.
        loader = WebImageLoader::create(disk.path());
        for (const char* name : {"a.png", "b.png", "c.png"})
            stub.answer(name, StubServer::Answer::text(budgetPng(0xFF336699), "image/png"));
    }
    void TearDown() override {
        loader.reset();
        RunLoop::resetMain();
    }

    std::string url(const std::string& name) const { return stub.baseAddress() + name; }
    // The picture a load with the budget hands back.
    std::shared_ptr<gfx::Image> load(const std::string& name,
                                     const std::shared_ptr<gfx::PictureBudget>& budget) {
        // Pumps the main loop for up to 10 seconds until the completion runs. A timeout fails the
        // test and returns null.
        bool done = false;
        std::shared_ptr<gfx::Image> got;
        loader->loadImage(
            url(name),
            [&](const std::shared_ptr<gfx::Image>& image, const std::string&) {
                done = true;
                got = image;
            },
            budget);
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return done; }, 10.0)) << name;
        return got;
    }

    testsupport::TempFolder disk;
    StubServer stub;
    std::shared_ptr<WebImageLoader> loader;
};

TEST_F(WebImageBudgetTest, PicturesPastTheBudgetAreNotDecodedAndComeBackAsNone) {
    auto budget = std::make_shared<gfx::PictureBudget>(2 * kPictureBytes);
    EXPECT_TRUE(load("a.png", budget));
    EXPECT_TRUE(load("b.png", budget));
    // With 2 × 48 in the budget, a and b take it all, so c is refused.
    EXPECT_FALSE(load("c.png", budget));
    EXPECT_EQ(budget->left(), 0u);
    EXPECT_FALSE(loader->cache().imageFromMemory(url("c.png"))) << "decoded all the same";

    // Pictures already in memory take their share too: a page holds them as long as it shows.
    auto next = std::make_shared<gfx::PictureBudget>(kPictureBytes);
    // a comes from memory yet still takes all 48 bytes of next, leaving nothing for b.
    EXPECT_TRUE(load("a.png", next));
    EXPECT_FALSE(load("b.png", next));
    // Without a budget, nothing is refused.
    EXPECT_TRUE(load("c.png", nullptr));
}

TEST_F(WebImageBudgetTest, ALoadThatEndsWithoutAPictureOrIsCancelledGivesItsShareBack) {
    StubServer::Answer cut = StubServer::Answer::text(budgetPng(0xFF336699), "image/png");
    // The load ends with no picture, and whatever share it took must come back.
    cut.cutAfter = 40;  // the header passes, the pixels are missing
    stub.answer("cut.png", cut);
    auto budget = std::make_shared<gfx::PictureBudget>(kPictureBytes);
    // No answer is set up for gone.png on the stub.
    for (const char* name : {"gone.png", "cut.png"}) {
        EXPECT_FALSE(load(name, budget)) << name;
        EXPECT_EQ(budget->left(), kPictureBytes) << name;
    }

    // Cancelled once the picture has taken its share, while it decodes.
    bool called = false;
    auto token = loader->loadImage(
        url("a.png"),
        [&](const std::shared_ptr<gfx::Image>&, const std::string&) { called = true; }, budget);
    // Waits until the charge is taken, so the cancel lands after charging and before delivery.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return budget->left() == 0; }, 10.0));
    loader->cancel(token);
    EXPECT_EQ(budget->left(), kPictureBytes);
    // Keeps turning the loop for a while so a late completion would have its chance to run.
    RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(called);
    EXPECT_EQ(budget->left(), kPictureBytes);
    // The returned share can be used again: b fits.
    EXPECT_TRUE(load("b.png", budget));
}

}  // namespace
