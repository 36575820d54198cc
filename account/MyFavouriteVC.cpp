/*
 * Lists the user's favourites. viewDidLoad sends ReqMyFav once, the answer's data is stored in
 * dataAry, and the table reloads. The row count comes from dataAry, each row is a GoodsContentCell
 * dequeued by the identifier registered in loadView, and a tap stores the chosen item in ComObj
 * curContent before running the goodsdetail segue.
 */
#include "account/MyFavouriteVC.h"

#include "catalogue/GoodsContentCell.h"
#include "common/ComObj.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "request/ReqAccount.h"

namespace {

constexpr const char* kFavouriteTitle = "我的收藏";
constexpr const char* kFavouriteCellId = "GoodsContentCell";

}  // namespace

std::shared_ptr<MyFavouriteVC> MyFavouriteVC::create() {
    return std::shared_ptr<MyFavouriteVC>(new MyFavouriteVC());
}

void MyFavouriteVC::loadView() {
    ui::TableViewController::loadView();
    setTitle(kFavouriteTitle);
    auto table = tableView();
    // Registered before any dequeue; the factory builds cells with the same identifier that
    // cellForRowAtIndexPath asks for.
    table->registerPrototype(kFavouriteCellId,
                             [] { return GoodsContentCell::create(kFavouriteCellId); });
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(
        std::static_pointer_cast<MyFavouriteVC>(shared_from_this()), &MyFavouriteVC::onBack));
}

void MyFavouriteVC::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    reqFav();
}

void MyFavouriteVC::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void MyFavouriteVC::reqFav() {
    auto req = ReqMyFav::create();
    req->p->m_key = getComObj()->userKey();
    std::weak_ptr<MyFavouriteVC> weak = std::static_pointer_cast<MyFavouriteVC>(shared_from_this());
    // The failure handler does nothing, so a failed request leaves the list empty, or as it was.
    req->get(
        [weak](nlohmann::json& answer) {
            auto list = weak.lock();
            if (!list)
                return;
            // A missing data key stores null json, which numberOfRowsInSection counts as zero
            // rows.
            list->dataAry = answer.value("data", nlohmann::json());
            if (auto table = list->tableView())
                table->reloadData();
        },
        [](nlohmann::json*) {});
}

int MyFavouriteVC::numberOfRowsInSection(ui::TableView&, int) {
    // Anything but an array is no favourites.
    return dataAry.is_array() ? static_cast<int>(dataAry.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> MyFavouriteVC::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<GoodsContentCell>(
        tableView.dequeueReusableCellWithIdentifier(kFavouriteCellId, indexPath));
    // A failed cast or a row past the count returns the cell unfilled; dataAry is indexed only for
    // rows the count covers.
    if (cell && indexPath.row < numberOfRowsInSection(tableView, 0))
        cell->assignFavData(dataAry[indexPath.row]);
    return cell;
}

double MyFavouriteVC::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return GoodsContentCell::kHeight;
}

void MyFavouriteVC::didSelectRowAtIndexPath(ui::TableView& tableView,
                                            const ui::IndexPath& indexPath) {
    // Rows outside 0 to count minus one are ignored, so dataAry is never indexed past its end.
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(tableView, 0))
        return;
    // Stored before the segue runs.
    getComObj()->curContent = dataAry[indexPath.row];
    performSegueWithIdentifier("goodsdetail", shared_from_this());
}

void MyFavouriteVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
