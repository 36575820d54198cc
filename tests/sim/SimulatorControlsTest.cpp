/*
 * Tests for a command-driven simulator that lays tables, collections, carousels, a scroll strip, a
 * map, a seat grid and share buttons on one plain screen. Each test issues text commands through
 * run() and checks the printed outline. Taps made through those commands are recorded by the
 * shared Taps object as view tags, in firing order, and the tests compare that order. SetUp resets
 * the shared application, image picker device and service libraries before showing a fresh screen,
 * because several tests change them through commands. TearDown drops the screen and window before
 * resetting the same shared state again.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/services/location/LocationManager.h"
#include "platform/services/map/MapView.h"
#include "platform/services/qq/SignIn.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PagingCarousel.h"
#include "platform/ui/PlaceGrid.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "tests/sim/SimulatorFixture.h"
#include "tests/support/ServiceLibraries.h"

namespace {

// A 4×4 image carrying a name; the outline prints images by that name and tap commands match it,
// so "tap poster-2" finds the image named poster-2.
std::shared_ptr<gfx::Image> picture(const std::string& name) {
    auto image = gfx::Image::create(4, 4);
    image->setName(name);
    return image;
}

// Remembers the tag of each view whose recogniser or button fired.
class Taps {
  public:
    // Records the tag of the recogniser's view, so a tap on a poster adds the poster's tag.
    void recognised(ui::GestureRecognizer& recognizer) { tags.push_back(recognizer.view()->tag()); }
    void pressed(ui::Button& button) { tags.push_back(button.tag()); }
    std::vector<int> tags;
};

// A titled button whose touch-up-inside records `tag` in `taps`; buttons left at the default tag
// all record 0.
std::shared_ptr<ui::Button> button(const std::string& title, const gfx::Rect& frame,
                                   const std::shared_ptr<Taps>& taps, int tag = 0) {
    auto b = ui::Button::create(frame);
    b->setTitle(title);
    b->setTag(tag);
    b->addTarget(taps, &Taps::pressed, ui::ControlEvent::TouchUpInside);
    return b;
}

// A thin coloured strip; the tab test expects the button it lies under to be outlined as
// underlined.
std::shared_ptr<ui::View> underline(const gfx::Rect& frame) {
    auto line = ui::View::create(frame);
    line->setBackgroundColor(gfx::Color::rgb255(36, 188, 255));
    return line;
}

// Rows with a tappable poster each, for a table; items with a header and a footer holding
// controls, for a collection.
class Lists : public ui::TableViewDataSource, public ui::CollectionViewDataSource {
  public:
    explicit Lists(std::shared_ptr<Taps> taps) : taps_(std::move(taps)) {}

    // Ten rows in every section, so poster tags run from 0 to 9.
    int numberOfRowsInSection(ui::TableView&, int) override { return 10; }
    // Builds a new cell on every call rather than dequeuing one; the poster's tag is its row, so
    // tapping poster-2 records 2.
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&,
                                                             const ui::IndexPath& path) override {
        auto cell = ui::TableViewCell::create("row");
        auto poster = ui::ImageView::create(picture("poster-" + std::to_string(path.row)));
        poster->setFrame({10, 2, 40, 40});
        poster->setTag(path.row);
        // Lets the poster receive the tap that its recogniser waits for.
        poster->setUserInteractionEnabled(true);
        poster->addGestureRecognizer(ui::TapGestureRecognizer::create(taps_, &Taps::recognised));
        cell->contentView()->addSubview(poster);
        auto name = ui::Label::create({60, 2, 200, 40});
        name->setText("影片" + std::to_string(path.row));
        cell->contentView()->addSubview(name);
        return cell;
    }

    // Four items, so the last label is 格3, which the collection test expects to find between the
    // header and the footer.
    int numberOfItemsInSection(ui::CollectionView&, int) override { return 4; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView& collection, const ui::IndexPath& path) override {
        // Relies on the test having registered a prototype under "item" before reloadData.
        auto cell = collection.dequeueReusableCellWithReuseIdentifier("item", path);
        auto label = ui::Label::create({0, 0, 50, 50});
        label->setText("格" + std::to_string(path.row));
        cell->addSubview(label);
        return cell;
    }
    std::shared_ptr<ui::CollectionViewReusableView> viewForSupplementaryElementOfKind(
        ui::CollectionView&, const std::string& kind, const ui::IndexPath&) override {
        // The header gets the button tagged 77, and any other kind (the footer here) gets 88; the
        // collection test expects taps in that order.
        auto view = ui::CollectionViewReusableView::create({}, {0, 0, 375, 40});
        if (kind == ui::CollectionView::elementKindSectionHeader)
            view->addSubview(button("全部", {10, 5, 80, 30}, taps_, 77));
        else
            view->addSubview(button("更多", {10, 5, 80, 30}, taps_, 88));
        return view;
    }

  private:
    std::shared_ptr<Taps> taps_;
};

// Serves both carousel kinds: three banner pages for the paging one and five tappable covers for
// the looping one.
class Pages : public ui::PagingCarouselDataSource, public ui::CarouselDataSource {
  public:
    explicit Pages(std::shared_ptr<Taps> taps) : taps_(std::move(taps)) {}

    int numberOfPagesInCarousel(ui::PagingCarousel&) override { return 3; }
    std::shared_ptr<ui::PagingCarouselPage> pageAtIndex(ui::PagingCarousel& carousel,
                                                        int index) override {
        // Takes a page the carousel hands back when there is one, otherwise makes a new one; the
        // image is set each time, so a reused page still shows banner-<index>.
        auto page = carousel.dequeueReusablePage();
        if (!page)
            page = ui::PagingCarouselPage::create();
        page->imageView()->setImage(picture("banner-" + std::to_string(index)));
        return page;
    }

    // Five covers, so a looping index wraps over 0 to 4.
    int numberOfItemsInCarousel(ui::Carousel&) override { return 5; }
    std::shared_ptr<ui::View> viewForItemAtIndex(ui::Carousel&, int index,
                                                 std::shared_ptr<ui::View> reusing) override {
        // A reused view that is missing or is not an ImageView casts to null, and a new poster is
        // built. The recogniser is attached only then, so a reused poster keeps its single
        // recogniser.
        auto poster = std::dynamic_pointer_cast<ui::ImageView>(reusing);
        if (!poster) {
            poster = ui::ImageView::create(gfx::Rect{0, 0, 60, 80});
            poster->setUserInteractionEnabled(true);
            poster->addGestureRecognizer(
                ui::TapGestureRecognizer::create(taps_, &Taps::recognised));
        }
        // Tag and image are set on every call because a reused poster still carries the previous
        // index.
        poster->setTag(index);
        poster->setImage(picture("cover-" + std::to_string(index)));
        return poster;
    }

  private:
    std::shared_ptr<Taps> taps_;
};

// Two rows of places: row 3 with a gap, free seat 1 and sold seat 2; row 4 with free seat 9.
// The hall is one view: a tap on a free seat, found by its point, flips it between free and
// picked.
class Hall : public ui::View, public ui::PlaceGrid {
  public:
    // Construction takes two steps because build() calls shared_from_this(), which needs an
    // existing shared_ptr owner.
    static std::shared_ptr<Hall> create() {
        auto hall = std::shared_ptr<Hall>(new Hall());
        hall->build();
        return hall;
    }
    std::vector<std::vector<Place>> placeRows() const override { return rows; }
    // Toggles every place that is neither a gap nor sold and whose frame contains the tap point.
    // For example, a point inside seat 3-1's square at (40,40), 20 wide, turns it from Free to
    // Picked, and a second such tap turns it back. A point outside every frame changes nothing.
    void flip(ui::GestureRecognizer& recognizer) {
        const gfx::Point at = recognizer.location();
        for (auto& row : rows) {
            for (auto& p : row) {
                if (p.state != State::Gap && p.state != State::Taken && p.frame.contains(at))
                    p.state = p.state == State::Free ? State::Picked : State::Free;
            }
        }
    }
    // Public so the seat test can read a place's state directly after commands.
    std::vector<std::vector<Place>> rows;

  private:
    Hall() : ui::View({0, 100, 375, 200}) {}
    void build() {
        // The recogniser targets the hall itself through a shared pointer, so flip receives every
        // tap on the hall.
        addGestureRecognizer(ui::TapGestureRecognizer::create(
            std::static_pointer_cast<Hall>(shared_from_this()), &Hall::flip));
        // Each seat is a 20×20 square at (x, y) in the hall's coordinates.
        auto place = [](State state, int row, int number, double x, double y) {
            return Place{state, row, number, gfx::Rect{x, y, 20, 20}};
        };
        auto caption = ui::Label::create({30, 0, 300, 20});
        caption->setText("屏幕方向");
        addSubview(caption);
        // Order matters: rows[1][0] is seat 4-9, which the seat test reads at the end. The third
        // row holds only a default Place, which the test expects outlined as an aisle.
        rows = {{Place{}, place(State::Free, 3, 1, 40, 40), place(State::Taken, 3, 2, 70, 40)},
                {place(State::Free, 4, 9, 10, 70)},
                {Place{}}};
    }
};

// Counts taps on blank map spots; the other callbacks do nothing.
class Blank : public services::map::MapViewDelegate {
  public:
    void mapViewClickedBlank(services::map::MapView&, const services::Coordinate&) override {
        ++taps;
    }
    void mapViewDoubleClicked(services::map::MapView&, const services::Coordinate&) override {}
    void mapViewDidFinishLoading(services::map::MapView&) override {}
    int taps = 0;
};

// One plain screen; each test lays on it the controls it needs.
class SimulatorControlsTest : public SimulatorFixture {
  protected:
    // The base SetUp runs first so the main run loop is already on its manual clock when the
    // screen is shown.
    void SetUp() override {
        SimulatorFixture::SetUp();
        ui::Application::resetShared();
        ui::ImagePickerController::resetDevice();
        testsupport::resetServiceLibraries();
        screen = ui::ViewController::create();
        show(screen);
    }
    // The screen and window go first; the shared services are reset only after that, and the base
    // TearDown then runs closeWindow once more.
    void TearDown() override {
        screen.reset();
        closeWindow();
        ui::ImagePickerController::resetDevice();
        testsupport::resetServiceLibraries();
        ui::Application::resetShared();
        SimulatorFixture::TearDown();
    }

    // Settles after each addition so that the next outline already includes the new view.
    void add(const std::shared_ptr<ui::View>& view) {
        screen->view()->addSubview(view);
        sim->settle();
    }

    // The number the outline gives the first line containing `part`.
    std::string numberOf(const std::string& part) {
        // Returns a target such as "#4" in the form commands accept. Unnumbered lines are skipped.
        // When nothing matches, it records a failure and returns "#0" so the test can carry on.
        auto outline = sim->outline();
        for (auto& item : outline.items()) {
            if (item.number && item.line.find(part) != std::string::npos)
                return "#" + std::to_string(item.number);
        }
        ADD_FAILURE() << "no numbered line has " << part << "\n" << sim->outline().text();
        return "#0";
    }

    // Shared by every data source and button in a test, so tags from different controls land in
    // one ordered list.
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
    std::shared_ptr<ui::ViewController> screen;
};

// One tap goes through a recogniser inside a table row and the other through a button on a bar
// that is a subview of the table. Tags 2 then 5 show that both reached their targets in that
// order.
TEST_F(SimulatorControlsTest, TableShowsBarsLaidOnItAndPicturesInRowsCanBeTapped) {
    auto lists = std::make_shared<Lists>(taps);
    auto table = ui::TableView::create({0, 0, 375, 300});
    table->setDataSource(lists);
    table->reloadData();
    // A bar laid over the table, as a screen whose view is its table adds one.
    auto bar = ui::View::create({0, 250, 375, 50});
    bar->addSubview(button("筛选", {10, 5, 80, 40}, taps, 5));
    table->addSubview(bar);
    add(table);

    std::string text = sim->outline().text();
    EXPECT_TRUE(has(text, "] 影片1")) << text;
    EXPECT_TRUE(has(text, " image] poster-1")) << text;
    EXPECT_TRUE(has(text, " button] \"筛选\"")) << text;
    run("tap poster-2");
    run("tap 筛选");
    EXPECT_EQ(taps->tags, (std::vector<int>{2, 5}));
}

TEST_F(SimulatorControlsTest, CollectionHeadersAndFootersShowTheirControls) {
    auto lists = std::make_shared<Lists>(taps);
    ui::CollectionViewFlowLayout layout;
    layout.headerReferenceSize = {375, 40};
    layout.footerReferenceSize = {375, 40};
    auto collection = ui::CollectionView::create({0, 0, 375, 400}, layout);
    collection->registerPrototype("item", [] { return ui::CollectionViewCell::create("item"); });
    collection->setDataSource(lists);
    collection->reloadData();
    add(collection);

    std::string text = sim->outline().text();
    // Character positions in the outline: header before the last item, and the last item before
    // the footer.
    auto header = text.find("\"全部\""), item = text.find("格3"), footer = text.find("\"更多\"");
    ASSERT_NE(header, std::string::npos) << text;
    ASSERT_NE(footer, std::string::npos) << text;
    EXPECT_LT(header, item) << text;
    EXPECT_LT(item, footer) << text;
    run("tap 全部");
    run("tap 更多");
    EXPECT_EQ(taps->tags, (std::vector<int>{77, 88}));
}

TEST_F(SimulatorControlsTest, PagingCarouselShowsItsPageAndSwipesBothWays) {
    auto pages = std::make_shared<Pages>(taps);
    auto carousel = ui::PagingCarousel::create({0, 0, 375, 150});
    carousel->setDataSource(pages);
    carousel->reloadData();
    add(carousel);

    // Pages are counted from one in the outline and banners from zero, so the first page shows
    // banner-0.
    EXPECT_TRUE(has(sim->outline().text(), "carousel] page 1 of 3 (image banner-0)"));
    std::string text = run("swipe left");
    EXPECT_TRUE(has(text, "page 2 of 3 (image banner-1)")) << text;
    // Back past the first page comes round to the last.
    text = run("swipe " + numberOf("carousel") + " right 2");
    EXPECT_EQ(carousel->currentPage(), 2);
    EXPECT_TRUE(has(text, "page 3 of 3 (image banner-2)")) << text;
}

TEST_F(SimulatorControlsTest, LoopingCarouselShowsItsMiddlePosterWhichATapReaches) {
    auto pages = std::make_shared<Pages>(taps);
    auto carousel = ui::Carousel::create({0, 0, 375, 120});
    carousel->setDataSource(pages);
    carousel->reloadData();
    add(carousel);

    std::string text = sim->outline().text();
    // Only the middle cover is outlined, so cover-1 is absent at first.
    EXPECT_TRUE(has(text, "carousel] 5 items, index 0 in the middle")) << text;
    EXPECT_TRUE(has(text, " image] cover-0")) << text;
    EXPECT_FALSE(has(text, "cover-1")) << text;
    // Two left swipes move the middle from index 0 to 2.
    text = run("swipe left 2");
    EXPECT_TRUE(has(text, "index 2 in the middle")) << text;
    EXPECT_TRUE(has(text, " image] cover-2")) << text;
    // A tap on the carousel itself reaches the middle cover, so it records 2 just as tapping
    // cover-2 does.
    run("tap " + numberOf("carousel]"));
    run("tap cover-2");
    EXPECT_EQ(taps->tags, (std::vector<int>{2, 2}));
}

TEST_F(SimulatorControlsTest, SidewaysStripScrollsToItsLastItemsAndTabsShowTheirUnderline) {
    // A menu of six items of which three fit, the first underlined.
    auto strip = ui::ScrollView::create({0, 0, 180, 40});
    const char* titles[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i)
        strip->addSubview(button(titles[i], {60.0 * i, 0, 60, 40}, taps, i));
    strip->addSubview(underline({0, 38, 60, 2}));
    // Content twice the view's width, so the horizontal offset can range from 0 to 180.
    strip->setContentSize({360, 40});
    add(strip);
    // Two tabs over a list, the second one chosen.
    auto tabs = ui::View::create({0, 100, 375, 40});
    tabs->addSubview(button("折扣券", {0, 0, 187, 40}, taps, 10));
    tabs->addSubview(button("兑换券", {187, 0, 188, 40}, taps, 11));
    tabs->addSubview(underline({187, 38, 188, 2}));
    add(tabs);

    std::string text = sim->outline().text();
    EXPECT_TRUE(has(text, "sideways] more →")) << text;
    EXPECT_TRUE(has(text, "\"A\" (underlined)")) << text;
    EXPECT_TRUE(has(text, "\"B\"\n")) << text;
    EXPECT_FALSE(has(text, "\"E\"")) << text;
    EXPECT_TRUE(has(text, "\"折扣券\"\n")) << text;
    EXPECT_TRUE(has(text, "\"兑换券\" (underlined)")) << text;

    text = run("swipe " + numberOf("sideways") + " left");
    EXPECT_TRUE(has(text, "sideways] ← more more →")) << text;
    // The extra swipes stop at the end: offset 180, with nothing further to the right.
    text = run("swipe left 5");
    EXPECT_TRUE(has(text, "sideways] ← more\n")) << text;
    EXPECT_EQ(strip->contentOffset().x, 180);
    run("tap F");
    EXPECT_EQ(taps->tags, std::vector<int>{5});

    // The tab row does not scroll, so the swipe is expected to fail.
    text = run("swipe " + numberOf("兑换券") + " left", false);
    EXPECT_TRUE(has(text, "does not move sideways")) << text;
}

TEST_F(SimulatorControlsTest, MapShowsItsCentreAndMarkersAndTakesATapOnABlankSpot) {
    auto blank = std::make_shared<Blank>();
    auto map = services::map::MapView::create({0, 0, 375, 400});
    map->setDelegate(blank);
    auto venue = std::make_shared<services::map::PointAnnotation>();
    venue->coordinate = {31.2317, 121.4726};
    venue->title = "上海大剧院";
    map->addAnnotation(venue);
    // Centred without animation so that the first outline already shows this centre.
    map->setCenterCoordinate(venue->coordinate, false);
    add(map);

    std::string text = sim->outline().text();
    EXPECT_TRUE(has(text, "map] centre 31.23170, 121.47260 · zoom 12")) << text;
    EXPECT_TRUE(has(text, "marker \"上海大剧院\" at 31.23170, 121.47260")) << text;
    run("expect 上海大剧院");
    // A tap on the map as a whole lands on a blank spot, which the delegate counts once.
    run("tap " + numberOf("map]"));
    EXPECT_EQ(blank->taps, 1);
}

// A URL is printed only with the output of the next command. The tel URL shows after the tap,
// nothing shows after show, and a URL opened outside any command shows with the following help.
TEST_F(SimulatorControlsTest, EveryOutgoingUrlIsPrintedOnce) {
    auto dial = ui::Button::create({20, 20, 100, 40});
    dial->setTitle("拨打");
    struct Dialler {
        void call() { ui::Application::shared().openURL("tel:4006001234"); }
    };
    auto dialler = std::make_shared<Dialler>();
    dial->addTarget(dialler, &Dialler::call, ui::ControlEvent::TouchUpInside);
    add(dial);

    std::string text = run("tap 拨打");
    EXPECT_TRUE(has(text, "opened URL: tel:4006001234\n")) << text;
    text = run("show");
    EXPECT_FALSE(has(text, "opened URL")) << text;
    ui::Application::shared().openURL("https://example.test/a");
    text = run("help");
    EXPECT_TRUE(has(text, "opened URL: https://example.test/a\n")) << text;
    EXPECT_FALSE(has(text, "tel:")) << text;
}

// One tap sends a request to each simulated peer; each printed line gives the scene, the texts,
// the address and whether a thumbnail came with it. A later show prints neither again.
TEST_F(SimulatorControlsTest, EachShareIsPrintedOnceWithWhatWentToTheOtherApplication) {
    auto share = ui::Button::create({20, 20, 100, 40});
    share->setTitle("分享");
    struct Sharer {
        void share() {
            services::wechat::SendMessageRequest wechat;
            wechat.scene = services::wechat::kSceneTimeline;
            wechat.message.title = "标题";
            wechat.message.description = "描述";
            wechat.message.mediaObject.webpageUrl = "http://example.test/download.html?from=share";
            wechat.message.thumbImage = gfx::Image::create(2, 2);
            services::wechat::Api::peer().receive("wx10001", wechat);
            services::qq::NewsObject news;
            news.url = "http://example.test/q";
            news.title = "QQ标题";
            news.description = "QQ描述";
            services::qq::Api::peer().receive({"10001", news, true});
        }
    };
    auto sharer = std::make_shared<Sharer>();
    share->addTarget(sharer, &Sharer::share, ui::ControlEvent::TouchUpInside);
    add(share);

    std::string text = run("tap 分享");
    EXPECT_TRUE(has(text,
                    "shared to WeChat, timeline: title \"标题\", description \"描述\", "
                    "address http://example.test/download.html?from=share, "
                    "with a thumbnail\n"))
        << text;
    EXPECT_TRUE(has(text,
                    "shared to QQ, QZone: title \"QQ标题\", description \"QQ描述\", "
                    "address http://example.test/q, without a thumbnail\n"))
        << text;
    text = run("show");
    EXPECT_FALSE(has(text, "shared to")) << text;
}

// The cases are, in order: no scrollable view, an unsupported direction, a zero count, and a
// target no view's text matches.
TEST_F(SimulatorControlsTest, SwipeWithNothingToSwipeOrBadWordsFails) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"swipe left", "nothing to swipe"},
        {"swipe up", "usage: swipe"},
        {"swipe left 0", "usage: swipe"},
        {"swipe 横条 left", "nothing on this screen reads"},
    };
    for (auto& c : cases) {
        std::string text = run(c.line, false);
        EXPECT_TRUE(has(text, c.error)) << c.line << "\n" << text;
    }
}

// Counts delivered updates and records failure codes in order.
class Whereabouts : public services::location::LocationManagerDelegate {
  public:
    void didUpdateLocations(services::location::LocationManager&,
                            const std::vector<services::location::Location>&) override {
        ++updates;
    }
    void didFailWithError(services::location::LocationManager&,
                          const services::location::LocationError& error) override {
        errors.push_back(error.code);
    }
    int updates = 0;
    std::vector<int> errors;
};

// Refusal is set before the request, so the manager reports kLocationDenied once with no update.
// Allowing afterwards delivers one update without a new request.
TEST_F(SimulatorControlsTest, LocationPermissionIsRefusedAtThePromptThenGrantedInSettings) {
    namespace loc = services::location;
    // Sets the position the simulated service will report.
    run("position 39.9 116.4");
    std::string text = run("location refuse");
    EXPECT_TRUE(has(text, "the permission prompt will be answered")) << text;
    auto listener = std::make_shared<Whereabouts>();
    auto manager = loc::LocationManager::create();
    manager->setDelegate(listener);
    manager->requestAlwaysAuthorization();
    manager->startUpdatingLocation();
    run("show");
    EXPECT_EQ(listener->errors, std::vector<int>{loc::kLocationDenied});
    EXPECT_EQ(listener->updates, 0);

    EXPECT_TRUE(has(run("location allow"), "note: the location is allowed"));
    EXPECT_TRUE(loc::LocationService::shared().isAuthorized());
    EXPECT_EQ(listener->updates, 1);
    // An answer other than allow or refuse fails.
    run("location maybe", false);
}

TEST_F(SimulatorControlsTest, QQCanBeRemovedAndTheCameraSwitched) {
    namespace qq = services::qq;
    auto signIn = qq::SignIn::create("1105207743", {});
    auto item = std::make_shared<qq::NewsObject>();
    item->title = "分享";
    EXPECT_TRUE(has(run("qq absent"), "note: QQ is not installed"));
    // Sending while QQ is absent returns kSendNotInstalled; after "qq installed" it returns
    // kSendOk.
    EXPECT_EQ(qq::Api::sendToQQ(qq::SendRequest{item}), qq::kSendNotInstalled);
    run("qq installed");
    EXPECT_EQ(qq::Api::sendToQQ(qq::SendRequest{item}), qq::kSendOk);

    using Source = ui::ImagePickerController::SourceType;
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(Source::Camera));
    run("camera on");
    EXPECT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(Source::Camera));
    run("camera off");
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(Source::Camera));
    run("camera maybe", false);

    std::string help = run("help");
    // The help text lists each of these usages.
    for (const char* usage : {"  swipe [TARGET] left|right [N]", "  location allow|refuse",
                              "  camera on|off", "|absent|installed"})
        EXPECT_TRUE(has(help, usage)) << usage;
}

TEST_F(SimulatorControlsTest, SeatMapsAreOutlinedByRowAndPickedByTheirNumbers) {
    auto hall = Hall::create();
    add(hall);
    std::string shown = run("show");
    // Seats 3-1 and 4-9 are free and 3-2 is sold. In the row lines, _ marks a gap, x a sold seat
    // and * a picked one.
    EXPECT_TRUE(has(shown, "seats] 2 free, 0 picked, 1 sold")) << shown;
    EXPECT_TRUE(has(shown, "row 3: _ 1 2x\n")) << shown;
    EXPECT_TRUE(has(shown, "row 4: 9\n")) << shown;
    EXPECT_TRUE(has(shown, "aisle: _\n")) << shown;
    EXPECT_TRUE(has(shown, "屏幕方向"));
    EXPECT_FALSE(has(shown, "[#2 image]")) << "seats are not listed one by one";

    // "seat ROW NUMBER" taps seat 3-1 and picks it. The same command addressed by the hall's
    // number taps it again and frees it.
    shown = run("seat 3 1");
    EXPECT_TRUE(has(shown, "row 3: _ 1* 2x")) << shown;
    EXPECT_TRUE(has(shown, "1 free, 1 picked, 1 sold"));
    shown = run("seat " + numberOf("seats]") + " 3 1");
    EXPECT_TRUE(has(shown, "row 3: _ 1 2x")) << shown;

    // A sold seat is reported, and the next show confirms its row is unchanged.
    EXPECT_TRUE(has(run("seat 3 2"), "3排2号 is sold: the tap does nothing"));
    EXPECT_TRUE(has(run("show"), "row 3: _ 1 2x"));
    EXPECT_TRUE(has(run("seat 5 1", false), "no seat 5排1号"));
    run("seat 3", false);
    run("seat x 1", false);
    // A plain tap on the hall fails and points to the seat command.
    EXPECT_TRUE(has(run("tap " + numberOf("seats]"), false), "seat ROW NUMBER"));

    // While the progress overlay is up, the seat command fails and seat 4-9 stays Free.
    ui::ProgressOverlay::shared().showWithStatus("加载中");
    run("seat 4 9", false);
    EXPECT_EQ(hall->rows[1][0].state, ui::PlaceGrid::State::Free);
}

}  // namespace
