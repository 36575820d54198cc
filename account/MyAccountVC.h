#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImagePickerControllerDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StaticTableViewController.h"

// The account editor: avatar, nickname and sex of the profile, and the roads to the mobile
// number, the password and the QQ and WeChat bindings. Changes made on the screens it opens
// raise `ComObj` `updatedAccount`, and the profile is fetched again when it comes back.
class MyAccountVC : public ui::StaticTableViewController, public ui::ImagePickerControllerDelegate {
  public:
    static std::shared_ptr<MyAccountVC> create();
    std::string className() const override { return "MyAccountVC"; }

    std::weak_ptr<ui::Label> uiNickName;
    std::weak_ptr<ui::Label> uiPhone;
    std::weak_ptr<ui::Label> uiSex;
    std::weak_ptr<ui::ImageView> uiIcon;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void updateUI();
    void requestUserInfo();
    void reqUpdateSex(const std::string& sexual);
    void reqUpdateIcon(std::vector<std::uint8_t> jpeg);
    void onUpdatePicture();
    void selectPictureFrom(int source);  // 0 the photo library, 1 the camera
    void onUpdateSex();
    void onBack(ui::Button& sender);

    void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                       const ui::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    MyAccountVC() = default;

  private:
    std::shared_ptr<MyAccountVC> self();

    // After an upload the avatar is fetched anew once, whatever the image cache holds.
    bool iconChanged_ = false;
};
