#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/ImagePickerControllerDelegate.h"
#include "platform/ui/ViewController.h"

namespace ui {

// The platform's picker of a picture from the camera or the photo library, presented modally.
// There is no camera or library here: the "user" is a hook that tests and the simulator set,
// asked once the picker has appeared; without one the picker waits for simulatePick or
// simulateCancel.
class ImagePickerController : public ViewController {
  public:
    enum class SourceType { PhotoLibrary, Camera };
    static inline const std::string kMediaTypeImage = "public.image";
    // The picture to pick, or none to cancel.
    using UserChoice =
        std::function<std::shared_ptr<gfx::Image>(const ImagePickerController& picker)>;

    static std::shared_ptr<ImagePickerController> create();
    std::string className() const override { return "ImagePickerController"; }

    // What this device offers (tests and the simulator set it; by default the photo library
    // only).
    static bool isSourceTypeAvailable(SourceType type);
    static void setSourceTypeAvailable(SourceType type, bool available);
    static void setUserChoice(UserChoice choice);
    static void resetDevice();  // both of the above back to their defaults

    SourceType sourceType() const { return sourceType_; }
    void setSourceType(SourceType type) { sourceType_ = type; }
    const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }

    // Held weakly.
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // What the user does. With editing allowed the edited picture is the centred square.
    void simulatePick(const std::shared_ptr<gfx::Image>& image);
    void simulateCancel();

    void viewDidAppear(bool animated) override;

  protected:
    ImagePickerController() = default;

  private:
    static std::shared_ptr<gfx::Image> centredSquare(const gfx::Image& image);

    SourceType sourceType_ = SourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes_{kMediaTypeImage};
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    bool answered_ = false;
};

}  // namespace ui
