/*
 * Registers each account scene by name with a storyboard, each with a factory that makes a new
 * screen, plus the named push segues between them. The sign-in stack's factory asks the same
 * storyboard for its root screen, so it relies on the "LoginVC" factory registered right after it.
 * That factory captures the board only weakly. The helpers group the rest by where they are
 * pushed: on the sign-in stack, on the account editor's stack, or from settings.
 */
#include "account/AccountScenes.h"

#include <memory>

#include "account/AboutMeVC.h"
#include "account/AgrInfoVC.h"
#include "account/Bind3rdLoginVC.h"
#include "account/ChangeAccount1VC.h"
#include "account/ChangeAccount2VC.h"
#include "account/ChangePwdVC.h"
#include "account/ConfigVC.h"
#include "account/ForgetPwdVC.h"
#include "account/LoginNavVC.h"
#include "account/LoginVC.h"
#include "account/MeVC.h"
#include "account/MyAccountVC.h"
#include "account/MyFavouriteVC.h"
#include "account/NickNameEditVC.h"
#include "account/RegSetPwdVC.h"
#include "account/RegisterVC.h"
#include "account/SuggestionVC.h"
#include "account/UpdatePasswdVC.h"

namespace {

using Kind = ui::StoryboardSegue::Kind;

// Registration and password recovery, pushed on the sign-in stack.
void registerCodeScenes(ui::Storyboard& board) {
    board.registerScene("RegisterVC", [] { return RegisterVC::create(); });
    board.registerScene("ForgetPwdVC", [] { return ForgetPwdVC::create(); });
    board.registerScene("RegSetPwdVC", [] { return RegSetPwdVC::create(); });
    board.registerScene("ChangePwdVC", [] { return ChangePwdVC::create(); });
    board.registerScene("AgrInfoVC", [] { return AgrInfoVC::create(); });
    board.registerSegue("LoginVC", "register", "RegisterVC", Kind::Push);
    board.registerSegue("LoginVC", "forgetpwd", "ForgetPwdVC", Kind::Push);
    board.registerSegue("RegisterVC", "setpwd", "RegSetPwdVC", Kind::Push);
    // The registration screen's "about" opens the service rules. Only the settings' "about"
    // reaches the about page.
    board.registerSegue("RegisterVC", "about", "AgrInfoVC", Kind::Push);
    board.registerSegue("ForgetPwdVC", "changepwd", "ChangePwdVC", Kind::Push);
}

// The account editor and what it opens, pushed on the main stack.
void registerEditorScenes(ui::Storyboard& board) {
    board.registerScene("MyAccountVC", [] { return MyAccountVC::create(); });
    board.registerScene("NickNameEditVC", [] { return NickNameEditVC::create(); });
    board.registerScene("UpdatePasswdVC", [] { return UpdatePasswdVC::create(); });
    board.registerScene("Bind3rdLoginVC", [] { return Bind3rdLoginVC::create(); });
    board.registerScene("ChangeAccount1VC", [] { return ChangeAccount1VC::create(); });
    board.registerScene("ChangeAccount2VC", [] { return ChangeAccount2VC::create(); });
    board.registerSegue("MyAccountVC", "nicknameedit", "NickNameEditVC", Kind::Push);
    // "updateaccount" leads to the first step of the mobile-number change; its "next" segue below
    // carries on to the second step.
    board.registerSegue("MyAccountVC", "updateaccount", "ChangeAccount1VC", Kind::Push);
    board.registerSegue("MyAccountVC", "updatepasswd", "UpdatePasswdVC", Kind::Push);
    board.registerSegue("MyAccountVC", "bind", "Bind3rdLoginVC", Kind::Push);
    board.registerSegue("ChangeAccount1VC", "next", "ChangeAccount2VC", Kind::Push);
}

// Settings, feedback and the about page.
void registerConfigScenes(ui::Storyboard& board) {
    board.registerScene("ConfigVC", [] { return ConfigVC::create(); });
    board.registerScene("SuggestionVC", [] { return SuggestionVC::create(); });
    board.registerScene("AboutMeVC", [] { return AboutMeVC::create(); });
    board.registerSegue("ConfigVC", "about", "AboutMeVC", Kind::Push);
    board.registerSegue("ConfigVC", "feedback", "SuggestionVC", Kind::Push);
    board.registerScene("MyFavouriteVC", [] { return MyFavouriteVC::create(); });
    // The segue names its destination only by identifier; this function registers no
    // "GoodsDetailVC" scene.
    board.registerSegue("MyFavouriteVC", "goodsdetail", "GoodsDetailVC", Kind::Push);
}

}  // namespace

void registerAccountScenes(ui::Storyboard& board) {
    // The board must already be owned by a shared_ptr for shared_from_this to succeed. A weak
    // capture keeps the stored factory from holding its own board alive.
    std::weak_ptr<ui::Storyboard> weakBoard = board.shared_from_this();
    board.registerScene("LoginNavVC", [weakBoard]() -> std::shared_ptr<ui::ViewController> {
        // Once the board is gone the factory yields no screen, rather than a stack without a root.
        auto board = weakBoard.lock();
        if (!board)
            return nullptr;
        return LoginNavVC::create(board->instantiateViewControllerWithIdentifier("LoginVC"));
    });
    board.registerScene("LoginVC", [] { return LoginVC::create(); });
    board.registerScene("MeVC", [] { return MeVC::create(); });
    registerCodeScenes(board);
    registerEditorScenes(board);
    registerConfigScenes(board);
}
