/*
 * Tests the image picker's hooks for tests: per-process source availability, a user-choice
 * callback that answers after the picker has appeared, and a manual pick. The fixture moves the
 * main run loop onto a manual clock and resets the picker's device state before and after each
 * test, so availability and choices set in one test do not leak into the next. A delegate counts
 * picks and cancels and keeps the last info. Answers arrive only when the test drains the loop
 * with runDue, not during the appearance call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImagePickerController.h"

using ui::ImagePickerController;
using Source = ui::ImagePickerController::SourceType;

namespace {

// picked and cancelled count the two kinds of answer; info is overwritten by each pick, so it
// holds the last payload.
class Editor : public ui::ImagePickerControllerDelegate {
  public:
    int picked = 0;
    int cancelled = 0;
    ui::ImagePickerInfo info;
    void didFinishPickingMediaWithInfo(ImagePickerController&,
                                       const ui::ImagePickerInfo& i) override {
        ++picked;
        info = i;
    }
    void imagePickerControllerDidCancel(ImagePickerController&) override { ++cancelled; }
};

class ImagePickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        ImagePickerController::resetDevice();
        // The fixture's editor member keeps the delegate alive for the whole test.
        picker->setDelegate(editor);
        picker->setAllowsEditing(true);
    }
    void TearDown() override {
        ImagePickerController::resetDevice();
        foundation::RunLoop::resetMain();
    }
    // Runs a complete non-animated appearance, begin then end; a user choice set beforehand is
    // answered on the next runDue.
    void appear() {
        picker->beginAppearanceTransition(true, false);
        picker->endAppearanceTransition();
    }

    std::shared_ptr<ImagePickerController> picker = ImagePickerController::create();
    std::shared_ptr<Editor> editor = std::make_shared<Editor>();
};

TEST_F(ImagePickerTest, AvailabilityIsSettable) {
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary));
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(Source::Camera));
    ImagePickerController::setSourceTypeAvailable(Source::Camera, true);
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::Camera));
    EXPECT_EQ(picker->mediaTypes(),
              (std::vector<std::string>{ImagePickerController::kMediaTypeImage}));
}

TEST_F(ImagePickerTest, TheUsersChoiceIsPickedAfterThePickerAppearsWithTheFramedSquare) {
    auto photo = gfx::Image::create(40, 20);
    photo->data()[10] = 0xFF00FF00;  // column 10 of the first row: the square's first pixel
    ImagePickerController::setUserChoice([&](const ImagePickerController&) { return photo; });
    appear();
    EXPECT_EQ(editor->picked, 0);  // not inside the appearance call
    foundation::RunLoop::main().runDue();
    ASSERT_EQ(editor->picked, 1);
    EXPECT_EQ(editor->info.originalImage, photo);
    ASSERT_NE(editor->info.editedImage, nullptr);
    // With editing on, the 40x20 photo is cut to a centred 20x20 square starting at x = (40 - 20)
    // / 2 = 10, so the pixel at column 10 of row 0 becomes index 0 of the edited image.
    EXPECT_EQ(editor->info.editedImage->pixelWidth(), 20);
    EXPECT_EQ(editor->info.editedImage->pixelHeight(), 20);
    EXPECT_EQ(editor->info.editedImage->data()[0], 0xFF00FF00u);
    EXPECT_EQ(editor->info.mediaType, ImagePickerController::kMediaTypeImage);
}

TEST_F(ImagePickerTest, NoPictureMeansCancelAndAnswersComeOnce) {
    ImagePickerController::setUserChoice([](const ImagePickerController&) { return nullptr; });
    appear();
    foundation::RunLoop::main().runDue();
    // This later manual pick comes after the cancel and is not reported: cancelled stays 1 and
    // picked stays 0.
    picker->simulatePick(gfx::Image::create(2, 2));
    EXPECT_EQ(editor->cancelled, 1);
    EXPECT_EQ(editor->picked, 0);
}

TEST_F(ImagePickerTest, WithoutAChoiceThePickerWaitsForTheUser) {
    appear();
    foundation::RunLoop::main().runDue();
    EXPECT_EQ(editor->picked + editor->cancelled, 0);
    // With editing off, the manual pick carries no edited image.
    picker->setAllowsEditing(false);
    picker->simulatePick(gfx::Image::create(3, 2));
    EXPECT_EQ(editor->picked, 1);
    EXPECT_EQ(editor->info.editedImage, nullptr);
}

TEST_F(ImagePickerTest, AnUnavailableSourceCancels) {
    // The camera is unavailable after resetDevice, so the choice given below is never used and the
    // picker cancels.
    picker->setSourceType(Source::Camera);
    ImagePickerController::setUserChoice(
        [](const ImagePickerController&) { return gfx::Image::create(2, 2); });
    // LogCapture collects log lines while it lives; the unavailable source must write exactly one.
    foundation::LogCapture log;
    appear();
    foundation::RunLoop::main().runDue();
    EXPECT_EQ(editor->cancelled, 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
