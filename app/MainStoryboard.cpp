/*
 * Builds the main storyboard in code: the root scenes, each area's scenes, then the transitions,
 * with MainNavVC as the initial scene. MainNavVC's scene instantiates MainTabVC as its root, and
 * MainTabVC's scene instantiates one screen per entry of the tab list. The scene factories hold
 * the board weakly and return null once it is gone.
 */
#include "app/MainStoryboard.h"

#include <string>
#include <vector>

#include "account/AccountScenes.h"
#include "address/AddressScenes.h"
#include "app/MainNavVC.h"
#include "app/MainTabVC.h"
#include "catalogue/CatalogueScenes.h"
#include "find/FindScenes.h"
#include "movie/MovieScenes.h"
#include "movie/SeatScenes.h"
#include "order/OrderScenes.h"
#include "play/PlayScenes.h"
#include "ticket/TicketScenes.h"

namespace {

using Kind = ui::StoryboardSegue::Kind;

// One tab: the storyboard identifier of its screen and the title put on its tab bar item.
struct Tab {
    const char* scene;
    const char* title;
};

// The tabs, in order.
const std::vector<Tab>& tabs() {
    // Built once on first call; this order is the order the tab screens are handed to the tab
    // controller.
    static const std::vector<Tab> list{
        {"GoodsListVC", "首页"},
        {"FindListVC", "发现"},
        {"MeVC", "我的"},
    };
    return list;
}

void registerRootScenes(ui::Storyboard& board) {
    // Factories capture the board weakly, so a factory never keeps the board alive; once the board
    // is gone it yields null.
    std::weak_ptr<ui::Storyboard> weakBoard = board.shared_from_this();
    board.registerScene("MainNavVC", [weakBoard]() -> std::shared_ptr<ui::ViewController> {
        auto board = weakBoard.lock();
        if (!board)
            return nullptr;
        return MainNavVC::create(board->instantiateViewControllerWithIdentifier("MainTabVC"));
    });
    board.registerScene("MainTabVC", [weakBoard]() -> std::shared_ptr<ui::ViewController> {
        auto board = weakBoard.lock();
        if (!board)
            return nullptr;
        auto tabVC = MainTabVC::create();
        std::vector<std::shared_ptr<ui::ViewController>> screens;
        for (const auto& tab : tabs()) {
            auto screen = board->instantiateViewControllerWithIdentifier(tab.scene);
            // A tab whose scene yields null is left out, so the tab controller may get fewer
            // screens than there are tabs.
            if (!screen)
                continue;
            screen->tabBarItem().title = tab.title;
            screens.push_back(screen);
        }
        tabVC->setViewControllers(std::move(screens));
        return tabVC;
    });
}

// A transition whose destination scene is not registered yet logs one line and does nothing.
void registerSegues(ui::Storyboard& board) {
    // Login is presented from MainNavVC rather than pushed; every other transition here pushes
    // from MainTabVC.
    board.registerSegue("MainNavVC", "login", "LoginNavVC", Kind::Present);

    const std::vector<std::pair<const char*, const char*>> tabSegues{
        {"goodsdetail", "GoodsDetailVC"}, {"finddetail", "FindDetailVC"},
        {"findcomment", "FindCommentVC"}, {"config", "ConfigVC"},
        {"waitpay", "WaitPayVC"},         {"eticket", "eTicketVC"},
        {"myticket", "MyTicketVC"},       {"myorder", "MyOrderVC"},
        {"myaccount", "MyAccountVC"},     {"myfavourite", "MyFavouriteVC"},
        {"myaddress", "MyAddressVC"},
    };
    for (const auto& [identifier, destination] : tabSegues)
        board.registerSegue("MainTabVC", identifier, destination, Kind::Push);
}

}  // namespace

std::shared_ptr<ui::Storyboard> createMainStoryboard() {
    auto board = ui::Storyboard::create("Main");
    // Root scenes go first; their factories look up MainTabVC and the tab scenes only when run, so
    // the area registrations below are in place by then.
    registerRootScenes(*board);
    registerAccountScenes(*board);
    registerAddressScenes(*board);
    registerCatalogueScenes(*board);
    registerFindScenes(*board);
    registerMovieScenes(*board);
    registerSeatScenes(*board);
    registerPlayScenes(*board);
    registerOrderScenes(*board);
    registerTicketScenes(*board);
    registerSegues(*board);
    board->setInitialScene("MainNavVC");
    return board;
}
