/*
 * Checks the map view's geometry and event reporting on a 375 by 667 view whose centre point is
 * (187.5, 333.5). The centre coordinate and zoom level define the mapping between screen points
 * and coordinates, with north up and east right. Each annotation gets a marker subview whose
 * bottom edge sits on its coordinate. Single taps off a marker and double taps reach the delegate
 * at once as coordinates, while the first appearance reports finished loading from the loop. The
 * delegate is held weakly.
 */
#include "ServicesFixture.h"

#include "platform/services/map/MapView.h"

namespace map = services::map;
using services::Coordinate;

namespace {

class MapListener : public map::MapViewDelegate {
  public:
    void mapViewClickedBlank(map::MapView&, const Coordinate& c) override { blank.push_back(c); }
    void mapViewDoubleClicked(map::MapView&, const Coordinate& c) override { doubled.push_back(c); }
    void mapViewDidFinishLoading(map::MapView&) override { ++loaded; }
    std::vector<Coordinate> blank;
    std::vector<Coordinate> doubled;
    int loaded = 0;
};

class MapViewTest : public ServicesTest {
  protected:
    // Each test gets a fresh full-screen view with the listener as its delegate.
    void SetUp() override {
        ServicesTest::SetUp();
        mapView = map::MapView::create({0, 0, 375, 667});
        mapView->setDelegate(listener);
    }

    static std::shared_ptr<map::PointAnnotation> point(Coordinate c, std::string title) {
        auto a = std::make_shared<map::PointAnnotation>();
        a->coordinate = c;
        a->title = std::move(title);
        return a;
    }

    std::shared_ptr<MapListener> listener = std::make_shared<MapListener>();
    std::shared_ptr<map::MapView> mapView;
    const Coordinate venue{31.2317, 121.4726};
};

}  // namespace

TEST_F(MapViewTest, ZoomLevelStaysWithinTheMapsRange) {
    EXPECT_EQ(mapView->zoomLevel(), map::MapView::kDefaultZoomLevel);
    mapView->setZoomLevel(16);
    EXPECT_EQ(mapView->zoomLevel(), 16);
    // Out-of-range levels are clamped to the maximum and the minimum rather than refused.
    mapView->setZoomLevel(40);
    EXPECT_EQ(mapView->zoomLevel(), map::MapView::kMaxZoomLevel);
    mapView->setZoomLevel(-1);
    EXPECT_EQ(mapView->zoomLevel(), map::MapView::kMinZoomLevel);
}

TEST_F(MapViewTest, CentredAnnotationShowsItsTitleAboveTheCentre) {
    mapView->setZoomLevel(16);
    auto a = point(venue, "上海市黄浦区人民大道300号");
    mapView->addAnnotation(a);
    // Centring on the annotation's coordinate puts its marker at the view centre.
    mapView->setCenterCoordinate(venue, false);

    EXPECT_EQ(mapView->centerCoordinate(), venue);
    auto marker = mapView->markerFor(*a);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->superview(), mapView);
    EXPECT_EQ(marker->text(), "上海市黄浦区人民大道300号");
    // 187.5 is half of 375 and 333.5 is half of 667. The marker is therefore centred horizontally
    // with its bottom edge on the centre, so the title shows above the point.
    EXPECT_NEAR(marker->frame().midX(), 187.5, 1e-6);
    EXPECT_NEAR(marker->frame().maxY(), 333.5, 1e-6);
}

TEST_F(MapViewTest, PointsAndCoordinatesConvertBothWays) {
    mapView->setCenterCoordinate(venue, false);
    mapView->setZoomLevel(16);
    // Two corners and the centre map to coordinates and back again to within 1e-6 points.
    for (gfx::Point p : {gfx::Point{0, 0}, gfx::Point{187.5, 333.5}, gfx::Point{375, 667}}) {
        gfx::Point back = mapView->pointForCoordinate(mapView->coordinateForPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-6);
        EXPECT_NEAR(back.y, p.y, 1e-6);
    }
    // North is up, east is right.
    gfx::Point ne = mapView->pointForCoordinate({venue.latitude + 0.001, venue.longitude + 0.001});
    EXPECT_LT(ne.y, 333.5);
    EXPECT_GT(ne.x, 187.5);
}

TEST_F(MapViewTest, RemovingFromCopiesClearsEveryAnnotationAndOverlay) {
    mapView->addAnnotation(point(venue, "a"));
    mapView->addAnnotation(point({31.23, 121.47}, "b"));
    mapView->addOverlay(std::make_shared<map::Overlay>());
    // The two markers are the only subviews; the overlay adds none.
    ASSERT_EQ(mapView->subviews().size(), 2u);

    // The lists are held in local copies, which stay unchanged while the view's own lists empty;
    // annotations[0] is still used after removal.
    auto annotations = mapView->annotations();
    mapView->removeAnnotations(annotations);
    auto overlays = mapView->overlays();
    mapView->removeOverlays(overlays);
    EXPECT_TRUE(mapView->annotations().empty());
    EXPECT_TRUE(mapView->overlays().empty());
    EXPECT_TRUE(mapView->subviews().empty());
    // A removed annotation no longer has a marker.
    EXPECT_FALSE(mapView->markerFor(*annotations[0]));
}

TEST_F(MapViewTest, TapsReachTheDelegateExceptOnAMarker) {
    mapView->setCenterCoordinate(venue, false);
    mapView->addAnnotation(point(venue, "venue"));
    // 330 lies just above the centre at 333.5, inside the marker whose bottom rests there, so the
    // marker takes the tap.
    mapView->tapAt({187.5, 330});  // on the marker
    EXPECT_TRUE(listener->blank.empty());
    mapView->tapAt({187.5, 500});
    mapView->doubleTapAt({187.5, 333.5});
    ASSERT_EQ(listener->blank.size(), 1u);
    // The tap 166.5 points below the centre lands south of the venue.
    EXPECT_LT(listener->blank[0].latitude, venue.latitude);
    ASSERT_EQ(listener->doubled.size(), 1u);
    // A double tap at the centre gives the venue coordinate itself.
    EXPECT_NEAR(listener->doubled[0].latitude, venue.latitude, 1e-9);
    EXPECT_NEAR(listener->doubled[0].longitude, venue.longitude, 1e-9);
}

TEST_F(MapViewTest, LoadingFinishesOnceAfterFirstAppearanceFromTheLoop) {
    mapView->viewWillAppear();
    // Appearing is flagged at once, but loading is reported only once the loop runs.
    EXPECT_TRUE(mapView->isAppearing());
    EXPECT_EQ(listener->loaded, 0);
    runLoop();
    mapView->viewWillDisappear();
    mapView->viewWillAppear();
    runLoop();
    // Disappearing and then appearing again does not report loading a second time.
    EXPECT_EQ(listener->loaded, 1);
}

TEST_F(MapViewTest, ClearedOrFreedDelegateHearsNothing) {
    // With the delegate cleared, a tap goes nowhere. The listener is then set and freed while an
    // appearance is queued.
    mapView->setDelegate({});
    mapView->tapAt({10, 10});
    mapView->setDelegate(listener);
    mapView->viewWillAppear();
    std::weak_ptr<MapListener> watch = listener;
    listener.reset();
    EXPECT_NO_THROW(runLoop());
    EXPECT_NO_THROW(mapView->doubleTapAt({10, 10}));
    // The view did not keep the listener alive.
    EXPECT_TRUE(watch.expired());
}
