#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/CarouselDataSource.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"

class HMenuView;
// A venue's schedule: the posters of its movies on a looping carousel over the chosen one's
// blurred poster, the chosen movie's dates here, and the showings of the chosen date. The chain
// "place_movies", "place_movie_date", "play_list" runs under one loading overlay.
class CinemaVC : public ui::ViewController,
                 public ui::TableViewDataSource,
                 public ui::TableViewDelegate,
                 public ui::CarouselDataSource,
                 public ui::CarouselDelegate {
  public:
    static constexpr int kCarouselItems = 999;
    static constexpr int kCarouselVisibleItems = 3;

    static std::shared_ptr<CinemaVC> create();
    std::string className() const override { return "CinemaVC"; }

    std::weak_ptr<HMenuView> menuView;
    std::weak_ptr<ui::TableView> planTView;
    std::weak_ptr<ui::Label> uiAddr;
    std::weak_ptr<ui::Button> uiMovieName;
    std::weak_ptr<ui::ImageView> uiBackImg;
    std::weak_ptr<ui::BlurView> uiBlurView;
    std::weak_ptr<ui::Carousel> uiMovieScrollView;

    nlohmann::json movieAry = nlohmann::json::array();
    nlohmann::json selectedMovie;  // null until a movie is chosen
    nlohmann::json dateAry;
    std::string curDate;
    nlohmann::json planAry = nlohmann::json::array();
    double scrollViewCellWidth = 0;
    double scrollViewCellHeight = 0;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& sender) override;

    void reqMovies();
    // Chooses the movie at the index; true when the choice changed.
    bool selectMovie(int index);
    void reqMoviesDate(const std::string& movieId);
    void reqPlayList(const std::string& date);

    void onBack(ui::Button& sender);
    void onMovieClick(ui::Button& sender);
    void onImgClick(ui::GestureRecognizer& recognizer);

    // Poster carousel.
    int numberOfItemsInCarousel(ui::Carousel& carousel) override;
    int numberOfVisibleItemsInCarousel(ui::Carousel& carousel) override;
    std::shared_ptr<ui::View> viewForItemAtIndex(ui::Carousel& carousel, int index,
                                                 std::shared_ptr<ui::View> reusingView) override;
    void carouselItemProgress(ui::Carousel& carousel, ui::View& view, double progress,
                              Direction direction) override;
    void carouselDidEndScrollingAtIndex(ui::Carousel& carousel, int index) override;

    // Showings table.
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView,
                                   const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    CinemaVC() = default;

  private:
    std::shared_ptr<CinemaVC> self();
    int movieCount() const { return movieAry.is_array() ? static_cast<int>(movieAry.size()) : 0; }
    // The movie shown at a carousel place: |index| modulo the count; none without movies.
    std::optional<int> movieIndexAt(int index) const;
    void showMovies(const nlohmann::json& answer);
    void showDates(const nlohmann::json& answer);
    void emptyPlans();

    std::optional<int> selectedIndex_;  // the row of movieAry that selectedMovie is
};
