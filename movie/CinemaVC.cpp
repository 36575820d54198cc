/*
 * Builds a venue's schedule screen as stacked bands: address, poster area (backdrop, blur and
 * carousel), movie-name button, date menu, and a showings table filling the rest. Data moves along
 * one chain: reqMovies fills movieAry, showMovies preselects the current movie, selectMovie loads
 * its backdrop and title and asks for its dates, showDates fills the date menu, and a date tap
 * loads the showings into planAry. The carousel reports 999 places and maps each to a movie
 * through movieIndexAt, so it loops. selectedIndex_ keeps a repeated choice of the same movie from
 * restarting the chain. Choosing a showing stores the date, showing and movie in the shared ComObj
 * before the "selectseat" segue.
 */
#include "movie/CinemaVC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "catalogue/GoodsDetailVC.h"
#include "catalogue/GoodsItem.h"
#include "common/ComCheck.h"
#include "common/ComObj.h"
#include "common/HMenuView.h"
#include "movie/MovieCinemaPlanItemCell.h"
#include "movie/MovieDates.h"
#include "movie/MovieOverlayRequest.h"
#include "platform/net/ImageViewWebImage.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/StoryboardSegue.h"
#include "request/ReqCatalogue.h"

namespace {

constexpr double kMenuCellWidth = 90;
constexpr double kBlurRadius = 20;
// Band heights that loadView stacks downward from the top; the table gets whatever height is left
// below them.
constexpr double kAddrHeight = 28;
constexpr double kPosterAreaHeight = 180;
constexpr double kMovieNameHeight = 36;
constexpr double kMenuHeight = 44;
// The centred poster is half again as large; two steps away it is at rest size.
constexpr double kCentreScale = 1.5;
// Each unit of carousel progress takes a quarter off the scale: 1.5 at the centre, 1.25 one place
// away, and 1.0 from two places on.
constexpr double kScaleStep = 0.25;
// 0.25 * 0.8 is 0.2 of the carousel width, so a 375-wide carousel gives a 75-wide poster box.
constexpr double kPosterShare = 0.25 * 0.8;
constexpr double kPosterAspect = 0.75;  // width over height

}  // namespace

// Objects are made only through create, because self() relies on shared_from_this and so needs a
// shared_ptr owner.
std::shared_ptr<CinemaVC> CinemaVC::create() {
    return std::shared_ptr<CinemaVC>(new CinemaVC());
}

std::shared_ptr<CinemaVC> CinemaVC::self() {
    return std::static_pointer_cast<CinemaVC>(shared_from_this());
}

void CinemaVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    auto me = self();
    const double width = root->bounds().width();

    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(me, &CinemaVC::onBack));

    // y is the running top edge: the address covers 0–28, the poster area 28–208, the name 208–244
    // and the menu 244–288, and the table starts at 288.
    double y = 0;
    auto addr = ui::Label::create({16, y, width - 32, kAddrHeight});
    addr->setFont(gfx::Font::systemFont(13));
    addr->setTextColor(gfx::Color::darkGrayColor());
    root->addSubview(addr);
    uiAddr = addr;
    y += kAddrHeight;

    // The backdrop, blur and carousel share one frame and are added in that order, so the blur
    // covers the backdrop and the posters sit on top.
    const gfx::Rect posterArea{0, y, width, kPosterAreaHeight};
    auto back = ui::ImageView::create(posterArea);
    back->setContentMode(gfx::ContentMode::ScaleAspectFill);
    back->setClipsToBounds(true);
    root->addSubview(back);
    uiBackImg = back;
    auto blur = ui::BlurView::create(posterArea);
    root->addSubview(blur);
    uiBlurView = blur;
    auto carousel = ui::Carousel::create(posterArea);
    root->addSubview(carousel);
    uiMovieScrollView = carousel;
    y += kPosterAreaHeight;

    auto name = ui::Button::create({0, y, width, kMovieNameHeight});
    name->setTitleColor(gfx::Color::black());
    name->addTarget(me, &CinemaVC::onMovieClick, ui::ControlEvent::TouchUpInside);
    root->addSubview(name);
    uiMovieName = name;
    y += kMovieNameHeight;

    auto menu = HMenuView::create({0, y, width, kMenuHeight});
    root->addSubview(menu);
    menuView = menu;
    y += kMenuHeight;

    auto table = ui::TableView::create({0, y, width, root->bounds().height() - y});
    table->registerPrototype(MovieCinemaPlanItemCell::kIdentifier,
                             [] { return MovieCinemaPlanItemCell::create(); });
    // The controller is both source and delegate of the table; the casts pick which base interface
    // is handed over.
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    table->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    root->addSubview(table);
    planTView = table;
}

void CinemaVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The venue has to be in ComObj before this screen loads; MoviePlanVC puts it there before its
    // "cinema" segue.
    const auto& cinema = getComObj()->curCinema;
    const std::string name = recordText(cinema, "name");
    setTitle(name);
    if (auto addr = uiAddr.lock())
        addr->setText(recordText(cinema, "addr"));
    if (auto menu = menuView.lock())
        menu->cellWidth = kMenuCellWidth;
    if (auto blur = uiBlurView.lock()) {
        blur->setBlurRadius(kBlurRadius);
        blur->setTintColor(gfx::Color::white(0.11, 0.73));
    }
    if (auto carousel = uiMovieScrollView.lock()) {
        auto me = self();
        carousel->setDelegate(std::static_pointer_cast<ui::CarouselDelegate>(me));
        carousel->setDataSource(std::static_pointer_cast<ui::CarouselDataSource>(me));
    }
    // Started after the carousel's delegates are set, so that the reloadData in showMovies asks
    // this controller.
    reqMovies();
}

void CinemaVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, false);
    // A 3:4 poster inside a box a fifth of the carousel wide and as high as it.
    auto carousel = uiMovieScrollView.lock();
    const gfx::Rect frame = carousel ? carousel->frame() : gfx::Rect{};
    // Example: a 375×180 carousel gives a 75×180 box; 0.75×180 = 135 is wider than 75, so the
    // height becomes 75/0.75 = 100 and the poster is 75×100.
    double width = frame.width() * kPosterShare;
    double height = frame.height();
    if (kPosterAspect * height > width)
        height = width / kPosterAspect;
    else
        width = kPosterAspect * height;
    // viewForItemAtIndex sizes new posters from these values, and carouselItemProgress scales from
    // them.
    scrollViewCellWidth = width;
    scrollViewCellHeight = height;
}

void CinemaVC::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) {
    ui::ViewController::prepareForSegue(segue, sender);
    // The cast gives null unless the destination is a GoodsDetailVC; other segues leave here
    // untouched.
    auto detail = std::dynamic_pointer_cast<GoodsDetailVC>(segue.destinationViewController());
    if (segue.identifier() != "goodsdetail" || !detail)
        return;
    // The detail shows the chosen movie as a catalogue movie, with nothing to buy there.
    nlohmann::json info = selectedMovie;
    info["type"] = 0;
    detail->baseInfo = std::move(info);
    detail->isMovie = true;
}

void CinemaVC::reqMovies() {
    auto req = ReqPlaceMovies::create();
    req->p->m_id = recordText(getComObj()->curCinema, "id");
    // getKeepingOverlay leaves the overlay up after success, so showMovies or the requests it
    // starts have to take it down.
    getKeepingOverlay(*req, self(), &CinemaVC::showMovies);
}

void CinemaVC::showMovies(const nlohmann::json& answer) {
    // Data that is missing or not an array becomes an empty list, so movieCount is 0 and every
    // carousel place shows an empty poster.
    const auto data = answer.value("data", nlohmann::json());
    movieAry = data.is_array() ? data : nlohmann::json::array();
    // Reset before the search, so the matching index in the new list still counts as a change in
    // selectMovie and sends its dates request.
    selectedIndex_.reset();
    auto carousel = uiMovieScrollView.lock();
    if (carousel)
        carousel->reloadData();

    const std::string current = recordText(getComObj()->curMovie, "id");
    for (int i = 0; i < movieCount(); ++i) {
        if (recordText(movieAry[i], "id") != current)
            continue;
        // The overlay stays up for the requests this choice starts.
        selectMovie(i);
        if (carousel)
            carousel->scrollToItemAtIndex(i, false);
        return;
    }
    // Without a matching movie nothing else is requested, so the overlay comes down here.
    ui::ProgressOverlay::shared().dismiss();
}

// Example: with 4 movies, place 10 maps to 2 and place -3 maps to 3.
std::optional<int> CinemaVC::movieIndexAt(int index) const {
    const int count = movieCount();
    if (count == 0)
        return std::nullopt;
    return std::abs(index) % count;
}

bool CinemaVC::selectMovie(int index) {
    // A bad index or the same movie again sends no request and returns false.
    if (index < 0 || index >= movieCount())
        return false;
    if (selectedIndex_ == index)
        return false;
    selectedIndex_ = index;
    selectedMovie = movieAry[index];
    // Sent first: reqMoviesDate empties the old movie's showings before the backdrop and title
    // change.
    reqMoviesDate(recordText(selectedMovie, "id"));
    if (auto back = uiBackImg.lock())
        net::setImageWithURL(back, recordText(selectedMovie, "img"));
    if (auto name = uiMovieName.lock())
        name->setTitle(recordText(selectedMovie, "title"), ui::ControlState::Normal);
    return true;
}

void CinemaVC::emptyPlans() {
    planAry = nlohmann::json::array();
    if (auto table = planTView.lock())
        table->reloadData();
}

// Asks for this venue's dates for the given movie, while the overlay stays up for showDates.
void CinemaVC::reqMoviesDate(const std::string& movieId) {
    emptyPlans();
    auto req = ReqPlaceMovieDate::create();
    req->p->m_placeid = recordText(getComObj()->curCinema, "id");
    req->p->m_movieid = movieId;
    getKeepingOverlay(*req, self(), &CinemaVC::showDates);
}

void CinemaVC::showDates(const nlohmann::json& answer) {
    dateAry = answer.value("data", nlohmann::json());
    auto menu = menuView.lock();
    if (!isValidAry(dateAry)) {
        ui::ProgressOverlay::shared().dismiss();
        // The old movie's dates must not stay: a tap on one would ask for this movie's
        // showings on a date it does not have.
        if (menu) {
            menu->itemHandle = nullptr;
            menu->assignData({});
        }
        return;
    }
    if (!menu)
        return;
    // The menu keeps the handler, so it holds the screen only weakly; a tap after the screen is
    // gone does nothing.
    std::weak_ptr<CinemaVC> weak = self();
    assignMovieDateMenu(*menu, readMovieDates(dateAry), [weak](const std::string& date) {
        if (auto screen = weak.lock())
            screen->reqPlayList(date);
    });
}

void CinemaVC::reqPlayList(const std::string& date) {
    // Saved so that didSelectRowAtIndexPath can store the date with the chosen showing.
    curDate = date;
    auto req = ReqPlayList::create();
    req->p->m_placeid = recordText(getComObj()->curCinema, "id");
    req->p->m_movieid = recordText(selectedMovie, "id");
    req->p->m_date = date;
    std::weak_ptr<CinemaVC> weak = self();
    req->get(
        [weak](nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            const auto data = answer.value("data", nlohmann::json());
            // Data that is not an array leaves the table empty rather than showing the previous
            // showings.
            screen->planAry = data.is_array() ? data : nlohmann::json::array();
            if (auto table = screen->planTView.lock())
                table->reloadData();
        },
        nullptr);
}

void CinemaVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void CinemaVC::onMovieClick(ui::Button& /*sender*/) {
    // Before any movie is chosen there is nothing for prepareForSegue to copy, so no segue runs.
    if (selectedMovie.is_null())
        return;
    performSegueWithIdentifier("goodsdetail", shared_from_this());
}

void CinemaVC::onImgClick(ui::GestureRecognizer& recognizer) {
    auto view = recognizer.view();
    auto carousel = uiMovieScrollView.lock();
    if (!view || !carousel)
        return;
    // The tap's view tag is the carousel place set in viewForItemAtIndex; that place is mapped to
    // its movie only for selectMovie.
    carousel->scrollToItemAtIndex(view->tag(), true);
    if (auto index = movieIndexAt(view->tag()))
        selectMovie(*index);
}

int CinemaVC::numberOfItemsInCarousel(ui::Carousel&) {
    // A large fixed count makes the posters repeat: with 4 movies, place 998 shows movie 2.
    return kCarouselItems;
}

int CinemaVC::numberOfVisibleItemsInCarousel(ui::Carousel&) {
    return kCarouselVisibleItems;
}

std::shared_ptr<ui::View> CinemaVC::viewForItemAtIndex(ui::Carousel&, int index,
                                                       std::shared_ptr<ui::View> reusingView) {
    auto poster = std::dynamic_pointer_cast<ui::ImageView>(reusingView);
    // Only a new view is given a size and a recogniser; a reused view keeps the ones it has.
    if (!poster) {
        poster = ui::ImageView::create({0, 0, scrollViewCellWidth, scrollViewCellHeight});
        poster->setContentMode(gfx::ContentMode::ScaleAspectFill);
        poster->setClipsToBounds(true);
        // Once per view: a reused poster keeps its recogniser.
        poster->addGestureRecognizer(
            ui::TapGestureRecognizer::create(self(), &CinemaVC::onImgClick));
    }
    if (auto movie = movieIndexAt(index)) {
        net::setImageWithURL(poster, recordText(movieAry[*movie], "img"));
        poster->setUserInteractionEnabled(true);
    } else {
        net::cancelCurrentImageLoad(*poster);
        poster->setImage(nullptr);
        // With no movies, a poster takes no taps, so onImgClick does not fire for it.
        poster->setUserInteractionEnabled(false);
    }
    // The tag is the place, not the movie index, because onImgClick scrolls to it.
    poster->setTag(index);
    return poster;
}

void CinemaVC::carouselItemProgress(ui::Carousel&, ui::View& view, double progress, Direction) {
    // Example: with a 75×100 poster, progress 0 gives 112.5×150 and progress ±1 gives 93.75×125.
    const double scale = std::max(kCentreScale - kScaleStep * std::abs(progress), 1.0);
    const gfx::Rect frame = view.frame();
    const double centreX = frame.x() + frame.width() / 2;
    // The centre x and the top edge stay fixed, so the poster grows sideways and downwards.
    view.setFrame({centreX - scale * scrollViewCellWidth / 2, frame.y(),
                   scale * scrollViewCellWidth, scale * scrollViewCellHeight});
}

void CinemaVC::carouselDidEndScrollingAtIndex(ui::Carousel&, int index) {
    // When scrolling stops, the centred place chooses the movie; landing on the same movie sends
    // nothing new.
    if (auto movie = movieIndexAt(index))
        selectMovie(*movie);
}

int CinemaVC::numberOfRowsInSection(ui::TableView&, int) {
    return planAry.is_array() ? static_cast<int>(planAry.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> CinemaVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MovieCinemaPlanItemCell>(
        tableView.dequeueReusableCellWithIdentifier(MovieCinemaPlanItemCell::kIdentifier,
                                                    indexPath));
    // A row is filled only while it lies inside planAry; any other row gets its cell back as
    // dequeued.
    if (cell && indexPath.row < numberOfRowsInSection(tableView, 0))
        cell->assignData(tableView, planAry[indexPath.row]);
    return cell;
}

double CinemaVC::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return MovieCinemaPlanItemCell::kHeight;
}

void CinemaVC::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(tableView, 0))
        return;
    auto* com = getComObj();
    // These three ComObj fields are written before the "selectseat" segue; the movie is the one
    // chosen here, not the one that came in.
    com->curMovieDate = curDate;
    com->curMoviePerf = planAry[indexPath.row];
    com->curMovie = selectedMovie;
    performSegueWithIdentifier("selectseat", shared_from_this());
}
