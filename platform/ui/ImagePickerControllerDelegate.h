#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Image.h"

namespace ui {

class ImagePickerController;

// What the picker hands over: the picture as taken and, when editing was allowed, as the user
// framed it.
struct ImagePickerInfo {
    std::string mediaType;
    std::shared_ptr<gfx::Image> originalImage;
    std::shared_ptr<gfx::Image> editedImage;  // none unless editing was allowed
};

// What an image picker tells the screen that presented it; the screen dismisses the picker.
class ImagePickerControllerDelegate {
  public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void didFinishPickingMediaWithInfo(ImagePickerController& picker,
                                               const ImagePickerInfo& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
};

}  // namespace ui
