/*
 * Edits the account: a static table of two three-row sections whose labels and avatar updateUI
 * fills from the shared profile record in ComObj. A sex change goes through an alert, then
 * ReqUpdateSexual, then requestUserInfo and updateUI. An avatar change goes through an alert, then
 * the image picker, scaling into a 300-point box and JPEG encoding, then ReqUpdateIcon; it sets
 * iconChanged_ before refetching so that the cached image is dropped. The remaining rows open
 * screens by segue, and when the updatedAccount flag in ComObj is set, viewWillAppear clears it
 * and refetches the record once.
 */
#include "account/MyAccountVC.h"

#include "common/ComCheck.h"
#include "common/ComImage.h"
#include "common/ComObj.h"
#include "common/UserInfo.h"
#include "platform/net/ImageViewWebImage.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "request/ReqAccount.h"

namespace {

constexpr const char* kAccountTitle = "账户信息";
constexpr const char* kAccountNoSource = "模式不支持";
// The picked picture is scaled to fit this 300 by 300 box before upload.
constexpr double kAccountIconBox = 300;
// The JPEG quality passed to jpegData for the upload.
constexpr double kAccountJpegQuality = 0.7;
constexpr double kAccountCellWidth = 375;

// Each row's caption label starts at x 16 and is 120 points wide; height defaults to 50, and only
// the avatar row passes 80.
std::shared_ptr<ui::TableViewCell> accountRowCell(const std::string& caption, double height = 50) {
    auto cell = ui::TableViewCell::create({}, {0, 0, kAccountCellWidth, height});
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
    auto label = ui::Label::create({16, 0, 120, height});
    label->setText(caption);
    cell->contentView()->addSubview(label);
    return cell;
}

// A row with a value on its right.
std::shared_ptr<ui::TableViewCell> accountValueCell(const std::string& caption,
                                                    std::weak_ptr<ui::Label>& outlet) {
    // The value label runs from x 140 for 195 points (375 minus 180), ending at 335 and leaving
    // room for the disclosure indicator; the caller's weak outlet is pointed at it, and the cell
    // owns it.
    auto cell = accountRowCell(caption);
    auto value = ui::Label::create({140, 0, kAccountCellWidth - 180, 50});
    value->setTextAlignment(ui::TextAlignment::Right);
    value->setTextColor(gfx::Color::darkGrayColor());
    cell->contentView()->addSubview(value);
    outlet = value;
    return cell;
}

}  // namespace

std::shared_ptr<MyAccountVC> MyAccountVC::create() {
    return std::shared_ptr<MyAccountVC>(new MyAccountVC());
}

std::shared_ptr<MyAccountVC> MyAccountVC::self() {
    return std::static_pointer_cast<MyAccountVC>(shared_from_this());
}

void MyAccountVC::loadView() {
    ui::StaticTableViewController::loadView();
    setTitle(kAccountTitle);
    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::createBack(self(), &MyAccountVC::onBack));

    auto iconRow = accountRowCell("头像", 80);
    // A 60-point square at x 275, inset 10 from the top of the 80-point row, so it sits vertically
    // centred.
    auto icon = ui::ImageView::create({kAccountCellWidth - 100, 10, 60, 60});
    iconRow->contentView()->addSubview(icon);
    uiIcon = icon;

    // Both sections have 20-point headers; the row order here must match the switch in
    // didSelectRowAtIndexPath: avatar, nickname, sex, then phone, password, bindings.
    setStaticSections({
        {20, {iconRow, accountValueCell("昵称", uiNickName), accountValueCell("性别", uiSex)}},
        {20,
         {accountValueCell("手机号码", uiPhone), accountRowCell("修改密码"),
          accountRowCell("第三方账号绑定")}},
    });
}

void MyAccountVC::viewDidLoad() {
    ui::StaticTableViewController::viewDidLoad();
    // The editor is stored in the shared ComObj as accountVC.
    getComObj()->accountVC = self();
    if (auto icon = uiIcon.lock()) {
        icon->layer().masksToBounds = true;
        // A radius of 30 on the 60-point icon makes it a circle.
        icon->layer().cornerRadius = icon->frame().size.width / 2;
    }
    // The first fill uses whatever record is already held, before any request.
    updateUI();
}

void MyAccountVC::viewWillAppear(bool animated) {
    ui::StaticTableViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    auto* com = getComObj();
    // The flag is cleared before the request, so a later appearance refetches only if another
    // screen sets it again.
    if (com->updatedAccount) {
        com->updatedAccount = false;
        requestUserInfo();
    }
}

void MyAccountVC::updateUI() {
    UserInfo info(getComObj()->userInfo);
    if (auto l = uiNickName.lock())
        l->setText(info.name());
    if (auto l = uiPhone.lock())
        l->setText(info.mobile());
    if (auto l = uiSex.lock())
        l->setText(info.sexText());
    auto icon = uiIcon.lock();
    // With no URL the avatar keeps its current image, and iconChanged_ stays set until a URL
    // arrives.
    if (!icon || info.img().empty())
        return;
    // std::exchange reads and clears the flag in one step. The URL may be the same after an
    // upload, so its cache entry is removed once, making the loader fetch the new picture.
    if (std::exchange(iconChanged_, false))
        net::WebImageLoader::shared().cache().removeImage(info.img());
    net::setImageWithURL(icon, info.img());
}

void MyAccountVC::requestUserInfo() {
    auto req = ReqMe::create();
    req->p->m_key = getComObj()->userKey();
    std::weak_ptr<MyAccountVC> weak = self();
    // The failure handler is null, so a failed fetch leaves the record and the labels as they
    // were.
    req->get(
        [weak](nlohmann::json& answer) {
            auto data = answer.find("data");
            getComObj()->userInfo = data != answer.end() ? *data : nlohmann::json();
            if (auto editor = weak.lock())
                editor->updateUI();
        },
        nullptr);
}

// The first button sends sex code "1", the second "2"; each acts only if the editor still exists
// when it is tapped.
void MyAccountVC::onUpdateSex() {
    std::weak_ptr<MyAccountVC> weak = self();
    auto alert = ui::AlertView::create("修改性别", "");
    alert->addButton("男", [weak] {
        if (auto editor = weak.lock())
            editor->reqUpdateSex("1");
    });
    alert->addButton("女", [weak] {
        if (auto editor = weak.lock())
            editor->reqUpdateSex("2");
    });
    alert->show();
}

// On success the whole record is fetched again rather than edited locally, so the labels show what
// the server returned.
void MyAccountVC::reqUpdateSex(const std::string& sexual) {
    auto req = ReqUpdateSexual::create();
    req->p->m_key = getComObj()->userKey();
    req->p->m_sexual = sexual;
    std::weak_ptr<MyAccountVC> weak = self();
    req->get(
        [weak](nlohmann::json&) {
            if (auto editor = weak.lock())
                editor->requestUserInfo();
        },
        nullptr);
}

void MyAccountVC::onUpdatePicture() {
    std::weak_ptr<MyAccountVC> weak = self();
    auto alert = ui::AlertView::create("修改头像", "");
    alert->addButton("拍照", [weak] {
        // Source 1 selects the camera; selectPictureFrom maps any other value to the photo
        // library.
        if (auto editor = weak.lock())
            editor->selectPictureFrom(1);
    });
    alert->addButton("从相册选取", [weak] {
        if (auto editor = weak.lock())
            editor->selectPictureFrom(0);
    });
    alert->show();
}

void MyAccountVC::selectPictureFrom(int source) {
    using Source = ui::ImagePickerController::SourceType;
    const Source type = source == 1 ? Source::Camera : Source::PhotoLibrary;
    // When checkAndTip fails, the picker is not presented.
    if (!checkAndTip(ui::ImagePickerController::isSourceTypeAvailable(type), kAccountNoSource))
        return;
    auto picker = ui::ImagePickerController::create();
    picker->setSourceType(type);
    picker->setMediaTypes({ui::ImagePickerController::kMediaTypeImage});
    picker->setAllowsEditing(true);
    // The editor is its own picker delegate, receiving either didFinishPickingMediaWithInfo or
    // imagePickerControllerDidCancel.
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(self()));
    presentViewController(picker, true);
}

void MyAccountVC::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                const ui::ImagePickerInfo& info) {
    std::weak_ptr<MyAccountVC> weak = self();
    // The edited image is taken before dismissal, and the upload starts in the dismissal's
    // completion, after the picker has gone.
    auto edited = info.editedImage;
    picker.dismissViewControllerAnimated(true, [weak, edited] {
        auto editor = weak.lock();
        // No framed picture, or an empty one: nothing to upload.
        auto scaled = editor ? scaleImage(edited, {kAccountIconBox, kAccountIconBox}) : nullptr;
        if (!scaled)
            return;
        // Encoded at quality 0.7; reqUpdateIcon drops empty data.
        editor->reqUpdateIcon(scaled->jpegData(kAccountJpegQuality));
    });
}

void MyAccountVC::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

void MyAccountVC::reqUpdateIcon(std::vector<std::uint8_t> jpeg) {
    // Empty data sends no request.
    if (jpeg.empty())
        return;
    auto req = ReqUpdateIcon::create();
    req->p->m_key = getComObj()->userKey();
    std::weak_ptr<MyAccountVC> weak = self();
    req->postData(
        std::string(jpeg.begin(), jpeg.end()),
        [weak](nlohmann::json&) {
            auto editor = weak.lock();
            if (!editor)
                return;
            // Set before requestUserInfo, so that the updateUI after the fetch clears the cache
            // entry for the avatar URL.
            editor->iconChanged_ = true;
            editor->requestUserInfo();
        },
        nullptr);
}

void MyAccountVC::didSelectRowAtIndexPath(ui::TableView& /*tableView*/,
                                          const ui::IndexPath& indexPath) {
    // The editor itself is passed as the segue's sender.
    const auto sender = shared_from_this();
    if (indexPath.section == 0) {
        switch (indexPath.row) {
            case 0:
                onUpdatePicture();
                break;
            case 1:
                performSegueWithIdentifier("nicknameedit", sender);
                break;
            case 2:
                onUpdateSex();
                break;
            default:
                break;
        }
    } else if (indexPath.section == 1) {
        switch (indexPath.row) {
            case 0:
                performSegueWithIdentifier("updateaccount", sender);
                break;
            case 1:
                performSegueWithIdentifier("updatepasswd", sender);
                break;
            case 2:
                performSegueWithIdentifier("bind", sender);
                break;
            default:
                break;
        }
    }
}

// Pops this editor off the navigation stack; nothing happens when there is no navigation
// controller.
void MyAccountVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
