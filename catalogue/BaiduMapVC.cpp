/*
 * Shows a map and, each time the screen is about to appear, sets itself as the map's and the
 * geocoder's delegate and sends a geocode for addrStr, logging whether it went out. The answer
 * arrives in geocodeResult, which clears the map and, on success, marks the place with one point
 * titled with its address and centres on it. viewDidLoad makes the map and the geocoder, so it
 * must run before viewWillAppear uses them.
 */
#include "catalogue/BaiduMapVC.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// Applied once when the view loads, not on each appearance.
constexpr float kMapZoomLevel = 16;
constexpr const char* kMapGeoSent = "geo检索发送成功";
constexpr const char* kMapGeoNotSent = "geo检索发送失败";

}  // namespace

std::shared_ptr<BaiduMapVC> BaiduMapVC::create() {
    return std::shared_ptr<BaiduMapVC>(new BaiduMapVC());
}

void BaiduMapVC::loadView() {
    ui::ViewController::loadView();
    // shared_from_this needs the screen to be owned by a shared pointer, which create() provides;
    // the constructor is protected.
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(
        std::static_pointer_cast<BaiduMapVC>(shared_from_this()), &BaiduMapVC::onBack));
}

void BaiduMapVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    uiMapView = services::map::MapView::create(view()->bounds());
    uiMapView->setAutoresizingMask(ui::AutoresizingFlexibleSize);
    // Inserted at index 0, beneath any other subviews of the view.
    view()->insertSubview(uiMapView, 0);
    uiMapView->setZoomLevel(kMapZoomLevel);
    geoSearch = services::map::Geocoder::create();
}

void BaiduMapVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, false);
    uiMapView->viewWillAppear();
    auto me = std::static_pointer_cast<BaiduMapVC>(shared_from_this());
    uiMapView->setDelegate(std::static_pointer_cast<services::map::MapViewDelegate>(me));
    geoSearch->setDelegate(std::static_pointer_cast<services::map::GeocoderDelegate>(me));

    // The address is read on every appearance, so a change to addrStr before the screen shows
    // again is searched anew.
    services::map::GeocodeOption option;
    option.address = addrStr;
    // The stand-in sends nothing for an empty address and says so.
    foundation::logLine(geoSearch->geocode(option) ? kMapGeoSent : kMapGeoNotSent);
}

void BaiduMapVC::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    uiMapView->viewWillDisappear();
    uiMapView->setDelegate({});
}

void BaiduMapVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void BaiduMapVC::mapViewClickedBlank(services::map::MapView& /*mapView*/,
                                     const services::Coordinate& /*coordinate*/) {
    foundation::logLine("map view: click blank");
}

void BaiduMapVC::mapViewDoubleClicked(services::map::MapView& /*mapView*/,
                                      const services::Coordinate& /*coordinate*/) {
    foundation::logLine("map view: double click");
}

void BaiduMapVC::mapViewDidFinishLoading(services::map::MapView& /*mapView*/) {}

void BaiduMapVC::geocodeResult(services::map::Geocoder& /*geocoder*/,
                               const services::map::GeocodeResult& result, int errorCode) {
    // Copies: removing edits the map's own lists.
    auto annotations = uiMapView->annotations();
    uiMapView->removeAnnotations(annotations);
    auto overlays = uiMapView->overlays();
    uiMapView->removeOverlays(overlays);
    // A failed search leaves the map empty, since the old marks were already removed.
    if (errorCode != services::map::kGeocodeOk)
        return;
    auto item = std::make_shared<services::map::PointAnnotation>();
    item->coordinate = result.location;
    item->title = result.address;
    uiMapView->addAnnotation(item);
    uiMapView->setCenterCoordinate(result.location, false);
}
