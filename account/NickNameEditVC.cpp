/*
 * Edits the nickname in a single field prefilled from the shared profile record. Save sends
 * ReqUpdateNickname with the user key; on success it sets updatedAccount in ComObj so that the
 * account editor refetches when it reappears, and then pops back.
 */
#include "account/NickNameEditVC.h"

#include "common/ComCheck.h"
#include "common/ComObj.h"
#include "common/ComTextFields.h"
#include "common/UserInfo.h"
#include "platform/ui/NavigationController.h"
#include "request/ReqAccount.h"

namespace {

constexpr const char* kNickNameTitle = "修改昵称";
constexpr const char* kNickNameEmpty = "请输入昵称";

}  // namespace

std::shared_ptr<NickNameEditVC> NickNameEditVC::create() {
    return std::shared_ptr<NickNameEditVC>(new NickNameEditVC());
}

void NickNameEditVC::loadView() {
    ui::ViewController::loadView();
    setTitle(kNickNameTitle);
    auto me = std::static_pointer_cast<NickNameEditVC>(shared_from_this());
    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::createBack(me, &NickNameEditVC::onBack));
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::create("保存", me, &NickNameEditVC::onSubmit));
    auto field = ComUserNameField::create({20, 26, 335, 44});
    field->setPlaceholder("昵称");
    view()->addSubview(field);
    // Weak outlet; the controller's view owns the field.
    uiNickName = field;
}

void NickNameEditVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto field = uiNickName.lock())
        field->setText(UserInfo(getComObj()->userInfo).name());
}

void NickNameEditVC::onSubmit(ui::Button& /*sender*/) {
    auto field = uiNickName.lock();
    const std::string nickname = field ? field->text() : std::string();
    // When checkStr rejects the name, no request is sent.
    if (!checkStr(nickname, kNickNameEmpty))
        return;
    auto req = ReqUpdateNickname::create();
    req->p->m_key = getComObj()->userKey();
    req->p->m_nickname = nickname;
    std::weak_ptr<NickNameEditVC> weak =
        std::static_pointer_cast<NickNameEditVC>(shared_from_this());
    req->get(
        [weak](nlohmann::json&) {
            // Set before the screen is checked, so the account editor still refetches even if this
            // screen is already gone.
            getComObj()->updatedAccount = true;
            auto screen = weak.lock();
            if (auto nav = screen ? screen->navigationController() : nullptr)
                nav->popViewControllerAnimated(true);
        },
        nullptr);
}

void NickNameEditVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
