#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/WeChatAuth.h"
#include "platform/services/qq/SignIn.h"
#include "platform/services/qq/SignInDelegate.h"
#include "platform/services/wechat/ResponseReceiver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StaticTableViewController.h"

class ReqBase;

// Binds the user's WeChat (row 0) or QQ (row 1) account. One binding of either kind makes both
// rows inert: nothing unbinds.
class Bind3rdLoginVC : public ui::StaticTableViewController,
                       public services::wechat::ResponseReceiver,
                       public services::qq::SignInDelegate {
  public:
    static std::shared_ptr<Bind3rdLoginVC> create();
    std::string className() const override { return "Bind3rdLoginVC"; }

    std::weak_ptr<ui::Label> uiQQStatus;
    std::weak_ptr<ui::Label> uiWXStatus;
    bool isBinded = false;
    std::shared_ptr<services::qq::SignIn> tencent;  // made at the first QQ tap

    void loadView() override;
    void viewDidLoad() override;
    void didBind();
    void onBack(ui::Button& sender);

    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void signInCompleted(const std::string& accessToken) override;
    void signInFailed(bool cancelled) override;
    void signInNoNetwork() override;
    void onResponse(const services::wechat::BaseResponse& response) override;

    // The state the pending WeChat authorisation was sent with; none when none is pending.
    const std::optional<std::string>& wxAuthState() const { return wxAuth_.state(); }

  protected:
    Bind3rdLoginVC() = default;

  private:
    std::shared_ptr<Bind3rdLoginVC> self();
    void bindWith(ReqBase& req);

    WeChatAuth wxAuth_;
};
