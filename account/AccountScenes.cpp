#include "account/AccountScenes.h"

#include <memory>

#include "account/AgrInfoVC.h"
#include "account/ChangePwdVC.h"
#include "account/ForgetPwdVC.h"
#include "account/LoginNavVC.h"
#include "account/LoginVC.h"
#include "account/MeVC.h"
#include "account/RegSetPwdVC.h"
#include "account/RegisterVC.h"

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
    board.registerSegue("RegisterVC", "about", "AgrInfoVC", Kind::Push);
    board.registerSegue("ForgetPwdVC", "changepwd", "ChangePwdVC", Kind::Push);
}

}  // namespace

void registerAccountScenes(ui::Storyboard& board) {
    std::weak_ptr<ui::Storyboard> weakBoard = board.shared_from_this();
    board.registerScene("LoginNavVC", [weakBoard]() -> std::shared_ptr<ui::ViewController> {
        auto board = weakBoard.lock();
        if (!board)
            return nullptr;
        return LoginNavVC::create(board->instantiateViewControllerWithIdentifier("LoginVC"));
    });
    board.registerScene("LoginVC", [] { return LoginVC::create(); });
    board.registerScene("MeVC", [] { return MeVC::create(); });
    registerCodeScenes(board);
}
