/*
 * Shows whether the user's WeChat and QQ accounts are bound in a two-row table. When neither is
 * bound, a tap on a row starts that service's authorisation. A WeChat answer reaches onResponse
 * because viewDidLoad makes this screen the shared WeChat receiver; a QQ answer reaches the
 * SignInDelegate methods of a sign-in object made on first use. Either way the code or token goes
 * out in a bind request with the user key. A successful answer flags the account as changed and
 * pops the screen.
 */
#include "account/Bind3rdLoginVC.h"

#include "common/ComCheck.h"
#include "common/ComDefine.h"
#include "common/ComObj.h"
#include "common/UserInfo.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "request/ReqAccount.h"

namespace {

constexpr const char* kBindTitle = "第三方账号绑定";
constexpr const char* kBindBound = "已绑定";
constexpr const char* kBindNotBound = "未绑定";
constexpr const char* kBindAuthFailed = "授权失败";
constexpr const char* kBindNetworkError = "网络错误";
constexpr const char* kBindDoneText = "绑定成功";
// Cells are laid out for this fixed width: the status label starts at 375 - 136 = 239, so its
// 120-point width ends 16 points from the right edge.
constexpr double kBindCellWidth = 375;

enum BindRow { kRowWeChat = 0, kRowQQ = 1 };

std::shared_ptr<ui::TableViewCell> bindStatusCell(const std::string& caption,
                                                  std::weak_ptr<ui::Label>& status) {
    auto cell = ui::TableViewCell::create({}, {0, 0, kBindCellWidth, 50});
    auto label = ui::Label::create({16, 0, 160, 50});
    label->setText(caption);
    cell->contentView()->addSubview(label);
    auto state = ui::Label::create({kBindCellWidth - 136, 0, 120, 50});
    state->setText(kBindNotBound);
    state->setTextAlignment(ui::TextAlignment::Right);
    state->setTextColor(gfx::Color::darkGrayColor());
    cell->contentView()->addSubview(state);
    status = state;
    return cell;
}

void showBindBound(const std::weak_ptr<ui::Label>& status) {
    if (auto l = status.lock()) {
        l->setText(kBindBound);
        l->setTextColor(gfx::Color::rgb255(36, 188, 255));
    }
}

}  // namespace

std::shared_ptr<Bind3rdLoginVC> Bind3rdLoginVC::create() {
    return std::shared_ptr<Bind3rdLoginVC>(new Bind3rdLoginVC());
}

std::shared_ptr<Bind3rdLoginVC> Bind3rdLoginVC::self() {
    return std::static_pointer_cast<Bind3rdLoginVC>(shared_from_this());
}

void Bind3rdLoginVC::loadView() {
    ui::StaticTableViewController::loadView();
    setTitle(kBindTitle);
    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::createBack(self(), &Bind3rdLoginVC::onBack));
    // Fills both status-label slots here, before viewDidLoad reads them.
    setStaticSections(
        {{20, {bindStatusCell("微信", uiWXStatus), bindStatusCell("QQ", uiQQStatus)}}});
}

void Bind3rdLoginVC::viewDidLoad() {
    ui::StaticTableViewController::viewDidLoad();
    // Takes the WeChat receiver slot, replacing whichever screen held it before; LoginVC sets the
    // same slot.
    getComObj()->wxDelegate = std::static_pointer_cast<services::wechat::ResponseReceiver>(self());
    UserInfo info(getComObj()->userInfo);
    if (info.isWxBound()) {
        showBindBound(uiWXStatus);
        // The flag is set only here, from the profile in the shared state. A successful bind pops
        // the screen instead of setting it.
        isBinded = true;
    }
    if (info.isQqBound()) {
        showBindBound(uiQQStatus);
        isBinded = true;
    }
}

void Bind3rdLoginVC::didSelectRowAtIndexPath(ui::TableView& /*tableView*/,
                                             const ui::IndexPath& indexPath) {
    if (isBinded)
        return;
    if (indexPath.row == kRowWeChat) {
        wxAuth_.send();
    } else if (indexPath.row == kRowQQ) {
        // Made once, with this screen as delegate, and reused by later taps.
        if (!tencent)
            tencent = services::qq::SignIn::create(
                def::kQQAppId, std::static_pointer_cast<services::qq::SignInDelegate>(self()));
        tencent->authorize(def::qqPermissions());
    }
}

void Bind3rdLoginVC::signInCompleted(const std::string& accessToken) {
    auto req = ReqQQAppBind::create();
    req->p->m_key = getComObj()->userKey();
    // The sign-in object's own token is used whenever the object exists; the callback's argument
    // is used only without it.
    req->p->m_access_token = tencent ? tencent->accessToken() : accessToken;
    bindWith(*req);
}

void Bind3rdLoginVC::signInFailed(bool /*cancelled*/) {
    ui::ProgressOverlay::shared().showInfoWithStatus(kBindAuthFailed);
}

void Bind3rdLoginVC::signInNoNetwork() {
    ui::ProgressOverlay::shared().showInfoWithStatus(kBindNetworkError);
}

void Bind3rdLoginVC::onResponse(const services::wechat::BaseResponse& response) {
    auto code = wxAuth_.takeCode(response, kBindAuthFailed);
    if (!code)
        return;
    auto req = ReqWeChatAppBind::create();
    req->p->m_key = getComObj()->userKey();
    req->p->m_code = *code;
    bindWith(*req);
}

void Bind3rdLoginVC::bindWith(ReqBase& req) {
    req.noSuccessMsg = false;
    req.successMsg = kBindDoneText;
    // Weak, so an answer arriving after the screen is gone does nothing.
    std::weak_ptr<Bind3rdLoginVC> weak = self();
    req.get(
        [weak](nlohmann::json&) {
            if (auto screen = weak.lock())
                screen->didBind();
        },
        nullptr);
}

void Bind3rdLoginVC::didBind() {
    // Marks the account as changed, the flag the editor reads to fetch the profile again.
    getComObj()->updatedAccount = true;
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void Bind3rdLoginVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
