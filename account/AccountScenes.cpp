#include "account/AccountScenes.h"

#include <memory>

#include "account/LoginNavVC.h"
#include "account/LoginVC.h"
#include "account/MeVC.h"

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
}
