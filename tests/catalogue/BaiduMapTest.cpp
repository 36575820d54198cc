/*
 * Exercises the map screen that the catalogue detail opens for a venue address. openMap builds the
 * screen from the storyboard, sets its address and pushes it on the main navigation stack. The
 * tests then check the map view, its single marker and the log lines the screen writes. logged
 * counts exact matches among the harness log's lines, so the assertions depend on the log wording
 * and on one search being logged per appearance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "catalogue/BaiduMapVC.h"
#include "platform/services/map/KnownPlaces.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "tests/harness/AppHarness.h"

namespace {

class BaiduMapTest : public testsupport::AppTest {
  protected:
    void SetUp() override { launch(); }

    // Opened as the catalogue detail's "map" transition does: the address set, then pushed.
    std::shared_ptr<BaiduMapVC> openMap(const std::string& address) {
        auto board = ui::Application::shared().storyboard();
        auto map = std::dynamic_pointer_cast<BaiduMapVC>(
            board->instantiateViewControllerWithIdentifier("BaiduMapVC"));
        if (!map)
            return nullptr;
        // The address is set before the push, so the first appearance already has something to
        // search; the first test's count of one send depends on this order.
        map->setAddrStr(address);
        mainNav()->pushViewController(map, true);
        finishTransitions();
        return map;
    }
    std::size_t logged(const std::string& line) const {
        // Only whole lines that match exactly are counted, so a line with extra text does not
        // match; a line that never appeared gives 0.
        auto lines = log().lines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(BaiduMapTest, AnAddressIsMarkedWithTheGeocodersWordingOnceAtEachAppearance) {
    auto map = openMap("北京市朝阳区三里屯路19号");
    ASSERT_TRUE(map);
    EXPECT_EQ(visible<BaiduMapVC>(), map);
    auto mapView = map->uiMapView;
    ASSERT_TRUE(mapView);
    EXPECT_EQ(mapView->frame(), map->view()->bounds());
    EXPECT_EQ(mapView->zoomLevel(), 16);
    EXPECT_FALSE(mainNav()->isNavigationBarHidden());
    EXPECT_EQ(logged("geo检索发送成功"), 1u);
    ASSERT_EQ(mapView->annotations().size(), 1u);
    auto place = services::map::KnownPlaces::find("北京市朝阳区三里屯路19号");
    ASSERT_TRUE(place);
    // The marker title is the geocoder's wording, which differs from the address given, so it is
    // compared with that wording rather than with the input.
    EXPECT_EQ(mapView->annotations()[0]->title, "北京市朝阳区三里屯路19号院");
    EXPECT_EQ(mapView->annotations()[0]->coordinate, place->location);
    EXPECT_EQ(mapView->centerCoordinate(), place->location);
    ASSERT_TRUE(mapView->markerFor(*mapView->annotations()[0]));

    // Covered by another screen and shown again: found again, still one marker.
    mainNav()->pushViewController(ui::ViewController::create(), true);
    finishTransitions();
    EXPECT_FALSE(mapView->isAppearing());
    // While covered, the map view is expected to stop appearing and to hold no delegate.
    EXPECT_EQ(mapView->delegate(), nullptr);
    mainNav()->popViewControllerAnimated(true);
    finishTransitions();
    // Showing the screen again sends a second search, yet one marker remains, so markers from the
    // earlier search do not pile up.
    EXPECT_EQ(logged("geo检索发送成功"), 2u);
    EXPECT_EQ(mapView->annotations().size(), 1u);
    EXPECT_EQ(mapView->zoomLevel(), 16);
}

// Nothing to find: an empty map at zoom 16 with no message, and the back button still works.
TEST_F(BaiduMapTest, AnUnknownOrEmptyAddressLeavesAnEmptyMap) {
    struct Case {
        const char* address;
        const char* logLine;
    };
    // An unknown address still logs a sent search that finds nothing; empty and blank-only
    // addresses log the failed send instead.
    const Case cases[] = {
        {"火星市不存在路1号", "geo检索发送成功"},
        {"", "geo检索发送失败"},
        {"   ", "geo检索发送失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        overlay().clearHistory();
        auto map = openMap(c.address);
        ASSERT_TRUE(map);
        settle();
        // The log is not cleared between cases, so the line may already be there from an earlier
        // case; hence at least one, not exactly one.
        EXPECT_GE(logged(c.logLine), 1u);
        EXPECT_TRUE(map->uiMapView->annotations().empty());
        EXPECT_EQ(map->uiMapView->zoomLevel(), 16);
        EXPECT_TRUE(overlayHistory().empty());

        // Once the test's own pointer is dropped, only the weak reference is left, so expiry after
        // the pop shows nothing else keeps the screen.
        std::weak_ptr<BaiduMapVC> weak = map;
        map.reset();
        ASSERT_TRUE(tapText("返回"));
        finishTransitions();
        EXPECT_EQ(visible<BaiduMapVC>(), nullptr);
        EXPECT_TRUE(weak.expired()) << "the closed screen is let go";
    }
}

TEST_F(BaiduMapTest, TapsOnTheMapAreOnlyLogged) {
    auto map = openMap("上海市黄浦区人民大道300号");
    ASSERT_TRUE(map);
    map->uiMapView->tapAt({5, 300});
    map->uiMapView->doubleTapAt({5, 300});
    settle();
    EXPECT_EQ(logged("map view: click blank"), 1u);
    EXPECT_EQ(logged("map view: double click"), 1u);
    EXPECT_EQ(visible<BaiduMapVC>(), map);
}

}  // namespace
