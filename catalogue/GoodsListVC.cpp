/*
 * Runs the home tab's paged item list under the category menu. loadView puts the clipped menu
 * under the status bar with a height constraint that the menu's heightHandle changes, and pins the
 * table between the menu and the root's bottom. A menu tap or a pull restarts the list, which
 * bumps a generation counter, then asks for page 1. Producing the trailing loading row asks for
 * the next page. onPage appends the rows and keeps the loading row only while pages come back
 * full, and it drops answers for an older generation. At most one page request per generation is
 * on its way.
 */
#include "catalogue/GoodsListVC.h"

#include <fmt/format.h>

#include "app/MainTabVC.h"
#include "catalogue/GoodsContentCell.h"
#include "common/ComObj.h"
#include "common/ComValue.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "request/ReqCatalogue.h"

namespace {

using Attribute = ui::LayoutConstraint::Attribute;

constexpr const char* kMenuError = "请求菜单信息错误";
constexpr const char* kListError = "请求列表信息错误";
constexpr const char* kLoadingText = "正在加载...";

constexpr const char* kCellId = "cell";
constexpr const char* kLoadingId = "loading";
constexpr const char* kDetailSegue = "goodsdetail";

constexpr double kTop = 20;  // below the status bar

// The loading cell holds no item data, so one prototype serves every trailing row; it shows no
// selection highlight.
std::shared_ptr<ui::TableViewCell> makeLoadingCell() {
    auto cell = ui::TableViewCell::create(kLoadingId, {0, 0, 375, GoodsContentCell::kHeight});
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    auto label = cell->textLabel();
    label->setText(kLoadingText);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::grayColor());
    return cell;
}

}  // namespace

std::shared_ptr<GoodsListVC> GoodsListVC::create() {
    return std::shared_ptr<GoodsListVC>(new GoodsListVC());
}

std::shared_ptr<GoodsListVC> GoodsListVC::self() {
    return std::static_pointer_cast<GoodsListVC>(shared_from_this());
}

void GoodsListVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    const double width = root->bounds().width();

    auto menu = GoodsListMenuView::create({0, kTop, width, GoodsListMenuView::kLv1Height});
    // At one row's height the second row is clipped away.
    menu->setClipsToBounds(true);
    menu->setBackgroundColor(gfx::Color::whiteColor());
    root->addSubview(menu);
    menuView = menu;
    auto height =
        ui::LayoutConstraint::create(menu, Attribute::Height, GoodsListMenuView::kLv1Height);
    root->addConstraint(height);
    menuHeightConst = height;

    // The starting frame assumes a one-row menu; the constraints below pin the table's top to the
    // menu's bottom so it follows when the menu grows to two rows.
    auto table = DragRefreshTableView::create(
        {0, kTop + GoodsListMenuView::kLv1Height, width,
         root->bounds().height() - kTop - GoodsListMenuView::kLv1Height});
    table->setRowHeight(GoodsContentCell::kHeight);
    table->setSectionHeaderHeight(0);
    table->registerPrototype(kCellId, [] { return GoodsContentCell::create(kCellId); });
    table->registerPrototype(kLoadingId, makeLoadingCell);
    root->addSubview(table);
    tView = table;
    root->addConstraint(
        ui::LayoutConstraint::create(table, Attribute::Top, menu, Attribute::Bottom, 1, 0));
    root->addConstraint(
        ui::LayoutConstraint::create(table, Attribute::Bottom, root, Attribute::Bottom, 1, 0));

    // self() needs the controller to be owned by a shared_ptr already, as create arranges.
    auto me = self();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
}

void GoodsListVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The list starts empty with no loading row, so no page is asked for until a menu entry sets
    // curItemId.
    dataAry = nlohmann::json::array();
    thisPage = 1;
    isEnd = true;

    std::weak_ptr<GoodsListVC> weak = self();
    if (auto menu = menuView.lock()) {
        // Both levels lead to the same restart; only the id decides the list.
        menu->itemHandle = [weak](int /*level*/, const std::optional<std::string>& itemId) {
            if (auto screen = weak.lock())
                screen->onMenuClick(itemId);
        };
        menu->heightHandle = [weak](double height) {
            auto screen = weak.lock();
            if (!screen)
                return;
            if (auto constraint = screen->menuHeightConst.lock())
                constraint->setConstant(height);
        };
    }
    if (auto table = tView.lock()) {
        // A pull restarts the current list and asks for page 1 without the loading overlay.
        table->handleDataLoad = [weak] {
            auto screen = weak.lock();
            if (!screen)
                return;
            screen->restartList();
            screen->reqList(true);
        };
    }
    reqMenu();
}

void GoodsListVC::reqMenu() {
    auto client = getComObj()->reqObj;
    if (!client)
        return;
    std::weak_ptr<GoodsListVC> weak = self();
    client->GET(
        "content_menu", {},
        [weak](const nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            // A non-array answer shows the menu error and leaves the menu unfilled.
            if (!answer.is_array()) {
                ui::ProgressOverlay::shared().showInfoWithStatus(kMenuError);
                return;
            }
            if (auto menu = screen->menuView.lock())
                menu->assignData(answer);
        },
        [weak](const net::HttpError&) {
            if (weak.lock())
                ui::ProgressOverlay::shared().showInfoWithStatus(kListError);
        });
}

void GoodsListVC::restartList() {
    dataAry = nlohmann::json::array();
    thisPage = 1;
    isEnd = true;
    // After the bump, an answer still on its way is dropped in onPage, and reqList may send again
    // because an older pending mark no longer matches.
    ++generation_;
    // The table must not ask for rows of the list that was just dropped.
    if (auto table = tView.lock())
        table->reloadData();
}

void GoodsListVC::onMenuClick(const std::optional<std::string>& itemId) {
    curItemId = itemId;
    restartList();
    reqList(false);
}

void GoodsListVC::reqList(bool noLoadingMsg) {
    // Without a chosen entry, or with an empty id, nothing is asked, so such an entry shows an
    // empty list.
    if (!curItemId || curItemId->empty())
        return;
    // One page at a time: the loading row may be produced many times while its page loads.
    if (pendingGeneration_ == generation_)
        return;
    pendingGeneration_ = generation_;

    auto req = ReqContent::create();
    req->p->m_id = *curItemId;
    req->p->m_page = fmt::format("{}", thisPage);
    req->noLoadingMsg = noLoadingMsg;
    std::weak_ptr<GoodsListVC> weak = self();
    // The generation is captured so both callbacks can tell whether their list is still current.
    const int generation = generation_;
    req->get(
        [weak, generation](nlohmann::json& answer) {
            if (auto screen = weak.lock())
                screen->onPage(generation, answer);
        },
        // The request layer has shown the failure; the loading row may ask again.
        [weak, generation](nlohmann::json*) {
            // The mark is cleared only if it still belongs to this request's list, so a stale
            // failure cannot release a newer request.
            auto screen = weak.lock();
            if (screen && screen->pendingGeneration_ == generation)
                screen->pendingGeneration_.reset();
        });
}

void GoodsListVC::onPage(int generation, nlohmann::json& answer) {
    // The mark is cleared before the staleness check, so every answer first releases its own
    // request.
    if (pendingGeneration_ == generation)
        pendingGeneration_.reset();
    // The list was restarted since this page was asked for.
    if (generation != generation_)
        return;

    auto data = answer.find("data");
    // Anything but a non-empty array (missing, an object, a text) ends the list.
    if (data == answer.end() || !data->is_array() || data->empty()) {
        isEnd = true;
    } else {
        const std::size_t rows = data->size();
        // Rows are moved out of the answer, which is why it is taken as non-const.
        for (auto& row : *data)
            dataAry.push_back(std::move(row));
        const auto status = intValue(answer.value("status", nlohmann::json()));
        // With kFullPage 9, status 2 and 9 rows move to the next page and keep the loading row;
        // status 2 with 5 rows, or status 1 with 9, ends the list.
        if (status >= 2 && rows >= static_cast<std::size_t>(kFullPage)) {
            ++thisPage;
            isEnd = false;
        } else {
            isEnd = true;
        }
    }
    if (auto table = tView.lock())
        table->reloadData();
}

int GoodsListVC::numberOfRowsInSection(ui::TableView& /*tableView*/, int /*section*/) {
    // One extra row for the loading cell while more pages are expected; for example 9 items and
    // isEnd false give 10 rows.
    return static_cast<int>(dataAry.size()) + (isEnd ? 0 : 1);
}

std::shared_ptr<ui::TableViewCell> GoodsListVC::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Rows below dataAry.size() are items; the one after them is the loading row.
    if (row < dataAry.size()) {
        auto cell = std::dynamic_pointer_cast<GoodsContentCell>(
            tableView.dequeueReusableCellWithIdentifier(kCellId, indexPath));
        if (cell)
            cell->assignData(dataAry[row]);
        return cell;
    }
    // Producing the loading row asks for the next page.
    reqList(true);
    return tableView.dequeueReusableCellWithIdentifier(kLoadingId, indexPath);
}

void GoodsListVC::didSelectRowAtIndexPath(ui::TableView& tableView,
                                          const ui::IndexPath& indexPath) {
    // The highlight is cleared at once, and a tap on the loading row does nothing more.
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= dataAry.size())
        return;
    auto* com = getComObj();
    // The tapped record is stored in the shared object before the segue, which runs on the main
    // tab controller; a null record stops here.
    com->curContent = dataAry[row];
    if (com->curContent.is_null())
        return;
    if (auto tab = com->mainTabVC.lock())
        tab->performSegueWithIdentifier(kDetailSegue, shared_from_this());
}
