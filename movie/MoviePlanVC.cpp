/*
 * Lists the venues that show the current movie on a chosen date. The screen copies curMovie from
 * ComObj, asks for the movie's dates and fills the date menu; a date tap then asks for that date's
 * venues and adds the latest device position once one has arrived. Location updates start in
 * viewDidLoad and are stopped when the screen leaves the navigation stack or is destroyed.
 * Choosing a venue stores it with the movie in ComObj and follows the "cinema" segue. When there
 * are no dates, the screen pops itself and shows a notice.
 */
#include "movie/MoviePlanVC.h"

#include <fmt/format.h>

#include "common/ComCheck.h"
#include "common/ComObj.h"
#include "common/ComValue.h"
#include "common/HMenuView.h"
#include "movie/MovieCinemaItemCell.h"
#include "movie/MovieDates.h"
#include "movie/MovieOverlayRequest.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "request/ReqCatalogue.h"

namespace {

constexpr const char* kNoPlan = "没有电影排期!";
constexpr double kMenuCellWidth = 90;
constexpr double kMenuHeight = 44;

// "%f,%f": latitude, then longitude, six decimals each.
std::string positionText(const services::location::Location& location) {
    // Example: latitude 31.2 and longitude 121.5 become "31.200000,121.500000".
    return fmt::format("{:.6f},{:.6f}", location.coordinate.latitude,
                       location.coordinate.longitude);
}

}  // namespace

std::shared_ptr<MoviePlanVC> MoviePlanVC::create() {
    return std::shared_ptr<MoviePlanVC>(new MoviePlanVC());
}

MoviePlanVC::~MoviePlanVC() {
    // This also stops updates when the screen is destroyed without viewDidDisappear having stopped
    // them.
    stopLocation();
}

std::shared_ptr<MoviePlanVC> MoviePlanVC::self() {
    return std::static_pointer_cast<MoviePlanVC>(shared_from_this());
}

void MoviePlanVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    auto me = self();
    const double width = root->bounds().width();

    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(me, &MoviePlanVC::onBack));

    auto menu = HMenuView::create({0, 0, width, kMenuHeight});
    root->addSubview(menu);
    menuView = menu;

    const double top = kMenuHeight;
    auto table = ui::TableView::create({0, top, width, root->bounds().height() - top});
    table->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    table->registerPrototype(MovieCinemaItemCell::kIdentifier,
                             [] { return MovieCinemaItemCell::create(); });
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    root->addSubview(table);
    cinemaTView = table;
}

void MoviePlanVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // A copy, so later writes to ComObj's curMovie leave this screen's requests unchanged.
    movie_ = getComObj()->curMovie;
    const std::string name = textValue(movie_.value("name", nlohmann::json()));
    setTitle(name);

    locManager = services::location::LocationManager::create();
    locManager->requestAlwaysAuthorization();
    locManager->setDesiredAccuracy(services::location::LocationManager::kAccuracyBest);
    // The delegate is set before updates start, so the first fixes already reach
    // didUpdateLocations.
    locManager->setDelegate(
        std::static_pointer_cast<services::location::LocationManagerDelegate>(self()));
    locManager->startUpdatingLocation();
    // Dates are requested at once; the position matters only later, in reqCinemaList.
    reqDate();
}

void MoviePlanVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void MoviePlanVC::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // Off the navigation stack: the screen is gone, and so is the need for positions.
    if (!navigationController())
        stopLocation();
}

void MoviePlanVC::stopLocation() {
    if (locManager)
        locManager->stopUpdatingLocation();
}

void MoviePlanVC::reqDate() {
    auto req = ReqPlaceDate::create();
    req->p->m_id = textValue(movie_.value("id", nlohmann::json()));
    getKeepingOverlay(*req, self(), &MoviePlanVC::showDates);
}

void MoviePlanVC::showDates(const nlohmann::json& answer) {
    dateAry = answer.value("data", nlohmann::json());
    if (!isValidAry(dateAry)) {
        if (auto nav = navigationController())
            nav->popViewControllerAnimated(true);
        // Shown after the dismiss so that it stays long enough to be read.
        ui::ProgressOverlay::shared().dismiss();
        ui::ProgressOverlay::shared().showInfoWithStatus(kNoPlan);
        return;
    }

    auto read = readMovieDates(dateAry);
    auto menu = menuView.lock();
    if (!menu)
        return;
    // Set before assignMovieDateMenu, so the menu is laid out with this width.
    menu->cellWidth = kMenuCellWidth;
    std::weak_ptr<MoviePlanVC> weak = self();
    assignMovieDateMenu(*menu, std::move(read), [weak](const std::string& date) {
        if (auto screen = weak.lock())
            screen->reqCinemaList(date);
    });
}

void MoviePlanVC::reqCinemaList(const std::string& date) {
    auto req = ReqPlaceList::create();
    req->p->m_id = textValue(movie_.value("id", nlohmann::json()));
    req->p->m_date = date;
    // Without a fix yet, m_pt stays unset and the request carries no position.
    if (curLocation)
        req->p->m_pt = positionText(*curLocation);
    std::weak_ptr<MoviePlanVC> weak = self();
    req->get(
        [weak](nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            // Stored as it arrives; numberOfRowsInSection counts anything that is not an array as
            // no rows.
            screen->cinemaAry = answer.value("data", nlohmann::json());
            // The venues of another date are another list: it starts at its top.
            if (auto table = screen->cinemaTView.lock()) {
                table->reloadData();
                table->setContentOffset(table->minimumContentOffset());
            }
        },
        nullptr);
}

void MoviePlanVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int MoviePlanVC::numberOfRowsInSection(ui::TableView&, int) {
    return cinemaAry.is_array() ? static_cast<int>(cinemaAry.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> MoviePlanVC::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MovieCinemaItemCell>(
        tableView.dequeueReusableCellWithIdentifier(MovieCinemaItemCell::kIdentifier, indexPath));
    // A row is filled only while it lies inside cinemaAry; any other row gets its cell back as
    // dequeued.
    if (cell && indexPath.row < numberOfRowsInSection(tableView, 0))
        cell->assignData(tableView, cinemaAry[indexPath.row]);
    return cell;
}

double MoviePlanVC::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return MovieCinemaItemCell::kHeight;
}

void MoviePlanVC::didSelectRowAtIndexPath(ui::TableView& tableView,
                                          const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(tableView, 0))
        return;
    auto* com = getComObj();
    com->curCinema = cinemaAry[indexPath.row];
    // The schedule preselects the current movie: the one whose venues these are.
    com->curMovie = movie_;
    performSegueWithIdentifier("cinema", shared_from_this());
}

void MoviePlanVC::didUpdateLocations(services::location::LocationManager&,
                                     const std::vector<services::location::Location>& locations) {
    // The last location is the newest one; an empty list keeps the previous fix.
    if (!locations.empty())
        curLocation = locations.back();
}

// Failures are ignored, so curLocation keeps its last fix, or stays empty and requests go without
// a position.
void MoviePlanVC::didFailWithError(services::location::LocationManager&,
                                   const services::location::LocationError&) {}
