// Uploaded avatars: each replaces the last, within a size bound.

#include <cstdint>
#include <random>
#include <string>

#include "platform/graphics/Image.h"
#include "tests/devserver/AccountFixture.h"

namespace {

TEST_F(AccountTest, AnAvatarReplacesTheLastOneWithinABound) {
    const std::string key = signIn("guest", "guest888");
    auto upload = [&](const std::string& body) {
        return envelopeOf(
            client->Post(kApi + "/update_icon?key=" + key, body, "application/octet-stream"));
    };
    auto served = [&](const std::string& address) {
        auto res = client->Get(address.substr(address.find("/dovrel/upload/")));
        return res ? res->status : 0;
    };
    const std::string jpeg("\xFF\xD8\xFF\xE0 picture", 12);
    ASSERT_EQ(upload(jpeg + "1")["status"], 0);
    const std::string first = me(key)["data"]["img"];
    ASSERT_EQ(upload(jpeg + "2")["status"], 0);
    const std::string second = me(key)["data"]["img"];
    EXPECT_NE(first, second);
    EXPECT_EQ(served(first), 404) << "the earlier picture is gone";
    EXPECT_EQ(served(second), 200);

    // Another user's avatar is not touched.
    const std::string linaKey = signIn("lina", "lina2015");
    ASSERT_EQ(envelopeOf(client->Post(kApi + "/update_icon?key=" + linaKey, jpeg + "L",
                                      "application/octet-stream"))["status"],
              0);
    EXPECT_EQ(served(second), 200);

    // A picture past the bound is refused and the avatar stays.
    std::string large = jpeg;
    large.resize(1024 * 1024 + 1, 'x');
    auto refused = upload(large);
    EXPECT_EQ(refused["status"], -3);
    EXPECT_EQ(refused["msg"], "头像图片过大");
    EXPECT_EQ(me(key)["data"]["img"], second);
    EXPECT_EQ(served(second), 200);
    std::string largest = jpeg;
    largest.resize(1024 * 1024, 'x');
    EXPECT_EQ(upload(largest)["status"], 0);
}

TEST_F(AccountTest, TheApplicationsLargestAvatarIsWithinTheBound) {
    // The account screen sends a picture fitted into 300 by 300 pixels at quality 0.7; noise is
    // the picture that compresses worst.
    auto picture = gfx::Image::create(300, 300);
    std::mt19937 noise(7);
    for (int i = 0; i < 300 * 300; ++i)
        picture->data()[i] = 0xFF000000u | (noise() & 0xFFFFFFu);
    const auto jpeg = picture->jpegData(0.7);
    const std::string key = signIn("guest", "guest888");
    auto answer =
        envelopeOf(client->Post(kApi + "/update_icon?key=" + key,
                                std::string(jpeg.begin(), jpeg.end()), "application/octet-stream"));
    EXPECT_EQ(answer["status"], 0) << jpeg.size() << " bytes";
}

}  // namespace
