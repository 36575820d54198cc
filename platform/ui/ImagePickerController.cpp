/*
 * Simulates the platform image picker against one process-wide fake device. Statics set which
 * sources exist and which hook plays the user. Once the picker appears, it defers a step to the
 * main run loop that either cancels for a missing source, asks the hook, or waits. simulatePick
 * and simulateCancel report to the weak delegate. The answered_ flag lets only the first answer
 * through and ignores all later ones.
 */
#include "platform/ui/ImagePickerController.h"

#include <algorithm>
#include <cstring>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace ui {

namespace {
// Function-local static, shared by every picker; resetDevice restores these defaults.
struct Device {
    bool photoLibrary = true;
    bool camera = false;
    ImagePickerController::UserChoice choice;
};
Device& device() {
    static Device d;
    return d;
}
}  // namespace

std::shared_ptr<ImagePickerController> ImagePickerController::create() {
    return std::shared_ptr<ImagePickerController>(new ImagePickerController());
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    return type == SourceType::Camera ? device().camera : device().photoLibrary;
}

void ImagePickerController::setSourceTypeAvailable(SourceType type, bool available) {
    (type == SourceType::Camera ? device().camera : device().photoLibrary) = available;
}

void ImagePickerController::setUserChoice(UserChoice choice) {
    device().choice = std::move(choice);
}

void ImagePickerController::resetDevice() {
    device() = Device{};
}

void ImagePickerController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (answered_)
        return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Deferred so the delegate hears nothing during the appearance callback. The weak capture
    // means a picker released in the meantime is skipped, and answered_ is checked again because a
    // manual pick may come first.
    foundation::RunLoop::main().defer([weak] {
        auto self = std::static_pointer_cast<ImagePickerController>(weak.lock());
        if (!self || self->answered_)
            return;
        if (!isSourceTypeAvailable(self->sourceType_)) {
            foundation::logLine("ImagePickerController: source not available on this device");
            self->simulateCancel();
            return;
        }
        // A copy, so the hook may replace the device's choice while it runs.
        auto choice = device().choice;
        if (!choice)
            return;  // the picker waits for a simulated pick or cancel
        // A non-null image counts as a pick and null as a cancel.
        if (auto image = choice(*self)) {
            self->simulatePick(image);
        } else {
            self->simulateCancel();
        }
    });
}

void ImagePickerController::simulatePick(const std::shared_ptr<gfx::Image>& image) {
    if (answered_ || !image)
        return;
    answered_ = true;
    // Holds the picker alive while the delegate runs, since the delegate is the one that dismisses
    // it.
    auto keep = shared_from_this();
    ImagePickerInfo info{kMediaTypeImage, image, allowsEditing_ ? centredSquare(*image) : nullptr};
    if (auto d = delegate())
        d->didFinishPickingMediaWithInfo(*this, info);
}

void ImagePickerController::simulateCancel() {
    if (answered_)
        return;
    answered_ = true;
    auto keep = shared_from_this();
    if (auto d = delegate())
        d->imagePickerControllerDidCancel(*this);
}

std::shared_ptr<gfx::Image> ImagePickerController::centredSquare(const gfx::Image& image) {
    int side = std::min(image.pixelWidth(), image.pixelHeight());
    auto square = gfx::Image::create(side, side, image.scale());
    // Crops the larger dimension evenly on both sides; for 300×200 the side is 200, left 50 and
    // top 0. Rows are copied as 32-bit pixels.
    int left = (image.pixelWidth() - side) / 2, top = (image.pixelHeight() - side) / 2;
    for (int y = 0; y < side; ++y) {
        std::memcpy(square->data() + static_cast<std::size_t>(y) * side,
                    image.data() + static_cast<std::size_t>(y + top) * image.pixelWidth() + left,
                    static_cast<std::size_t>(side) * sizeof(std::uint32_t));
    }
    return square;
}

}  // namespace ui
