/*
 * Checks that gfx::writePngFile writes pictures that come back with their colours, and that it
 * returns false and leaves no file when it fails. Each round trip writes a 3 by 2 white picture
 * whose second pixel is opaque, half translucent or clear, then reads it back with
 * Image::fromFile, at both compressions. Failures come from an empty picture, a folder that does
 * not exist, or a size limit that cuts a write short. FileSizeLimit sets that limit for its own
 * lifetime. Its scope has to close before the file is checked for and written again without the
 * limit.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/graphics/Image.h"
#include "platform/graphics/PngWriter.h"

namespace {

// Opaque pictures go out as RGB, others as RGBA; both come back with the same colours.
TEST(PngWriter, PicturesComeBackWithTheirColoursAtEitherCompression) {
    struct Case {
        const char* name;
        std::uint32_t second;  // premultiplied ARGB of the second pixel
        gfx::Color expected;
    };
    // The half case turns each premultiplied channel back into a straight colour by dividing by
    // the alpha byte: 0x40 / 128 = 0.5 red, 0x20 / 128 = 0.25 green, 0x10 / 128 = 0.125 blue, at
    // alpha 0x80 / 255, about 0.502.
    const Case cases[] = {
        {"opaque", 0xFF3366CCu, gfx::Color::rgb255(0x33, 0x66, 0xCC)},
        {"half", 0x80402010u,
         gfx::Color::rgba(0x40 / 128.0, 0x20 / 128.0, 0x10 / 128.0, 0x80 / 255.0)},
        {"clear", 0x00000000u, gfx::Color::clear()},
    };
    auto path = std::filesystem::temp_directory_path() / "gfx-png-writer-test.png";
    for (auto compression : {gfx::PngCompression::Fast, gfx::PngCompression::Small}) {
        for (const auto& c : cases) {
            auto picture = gfx::Image::create(3, 2);
            std::fill(picture->data(), picture->data() + 6, 0xFFFFFFFFu);
            picture->data()[1] = c.second;
            ASSERT_TRUE(gfx::writePngFile(*picture, path.string(), compression)) << c.name;
            auto back = gfx::Image::fromFile(path.string());
            ASSERT_TRUE(back) << c.name;
            EXPECT_EQ(back->pixelWidth(), 3);
            EXPECT_EQ(back->pixelHeight(), 2);
            auto got = back->pixelAt(1, 0);
            EXPECT_NEAR(got.alpha, c.expected.alpha, 0.01) << c.name;
            // A clear pixel has no colour left once premultiplied, so only its alpha is compared.
            if (c.expected.alpha > 0) {
                EXPECT_NEAR(got.red, c.expected.red, 0.01) << c.name;
                EXPECT_NEAR(got.green, c.expected.green, 0.01) << c.name;
                EXPECT_NEAR(got.blue, c.expected.blue, 0.01) << c.name;
            }
            // The last pixel, still white, shows that the pixels after the changed one come back
            // too.
            EXPECT_NEAR(back->pixelAt(2, 1).red, 1.0, 0.001) << c.name;
        }
    }
    std::filesystem::remove(path);
}

TEST(PngWriter, AnEmptyPictureOrAnUnwritablePathFailsAndLeavesNoFile) {
    auto picture = gfx::Image::create(2, 2);
    EXPECT_FALSE(gfx::writePngFile(*picture, "/nonexistent/folder/out.png"));
    auto path = std::filesystem::temp_directory_path() / "gfx-png-writer-empty.png";
    EXPECT_FALSE(gfx::writePngFile(*gfx::Image::create(0, 0), path.string()));
    // Only the empty picture's path can be checked for a leftover file; the other path's folder
    // does not exist.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Files may grow to a few bytes only while this lives: a write then fails part way, as on a
// full disk (the signal such a write raises is ignored meanwhile).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // SIGXFSZ is ignored before the limit is lowered. A write past the limit then fails with
        // an error the writer sees, instead of the signal's default action ending the test
        // process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(PngWriter, AWriteThatFailsPartWayFailsAndLeavesNoFile) {
    auto picture = gfx::Image::create(64, 64);
    // Multiplying the index by a large odd constant scatters the opaque colours. The written file
    // then outgrows the 100 bytes that the limit below allows, at either compression.
    for (int i = 0; i < 64 * 64; ++i)
        picture->data()[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    auto path = std::filesystem::temp_directory_path() / "gfx-png-writer-cut.png";
    for (auto compression : {gfx::PngCompression::Fast, gfx::PngCompression::Small}) {
        {
            // The limit lives only in this block, so it is lifted before the file is checked for
            // and before the unlimited write.
            FileSizeLimit limit(100);
            EXPECT_FALSE(gfx::writePngFile(*picture, path.string(), compression));
        }
        EXPECT_FALSE(std::filesystem::exists(path));
        // The same path takes a full write once the limit is gone.
        EXPECT_TRUE(gfx::writePngFile(*picture, path.string(), compression));
    }
    std::filesystem::remove(path);
}

}  // namespace
