#pragma once

#include <memory>
#include <string>

#include "platform/services/map/Geocoder.h"
#include "platform/services/map/GeocoderDelegate.h"
#include "platform/services/map/MapView.h"
#include "platform/services/map/MapViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

// The venue map: finds the address its opener gives and marks the place with one titled point,
// again each time the screen comes into view.
class BaiduMapVC : public ui::ViewController,
                   public services::map::MapViewDelegate,
                   public services::map::GeocoderDelegate {
  public:
    static std::shared_ptr<BaiduMapVC> create();
    std::string className() const override { return "BaiduMapVC"; }

    std::string addrStr;  // set by the opener before the screen loads
    std::shared_ptr<services::map::MapView> uiMapView;
    std::shared_ptr<services::map::Geocoder> geoSearch;

    void setAddrStr(const std::string& addr) { addrStr = addr; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void onBack(ui::Button& sender);

    // Map view.
    void mapViewClickedBlank(services::map::MapView& mapView,
                             const services::Coordinate& coordinate) override;
    void mapViewDoubleClicked(services::map::MapView& mapView,
                              const services::Coordinate& coordinate) override;
    void mapViewDidFinishLoading(services::map::MapView& mapView) override;
    // Geocoder.
    void geocodeResult(services::map::Geocoder& geocoder,
                       const services::map::GeocodeResult& result, int errorCode) override;

  protected:
    BaiduMapVC() = default;
};
