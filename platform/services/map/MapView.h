#pragma once

#include <memory>
#include <vector>

#include "platform/services/Coordinate.h"
#include "platform/services/map/MapViewDelegate.h"
#include "platform/services/map/Overlay.h"
#include "platform/services/map/PointAnnotation.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace services::map {

// An interactive map: a centre and a zoom level, titled point markers and overlays. Markers are
// labels placed at their coordinates (web Mercator, 256 points per tile).
class MapView : public ui::View {
  public:
    static constexpr float kMinZoomLevel = 3;
    static constexpr float kMaxZoomLevel = 21;
    static constexpr float kDefaultZoomLevel = 12;
    static constexpr Coordinate kDefaultCenter{39.9151, 116.4039};

    static std::shared_ptr<MapView> create(const gfx::Rect& frame);

    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }

    // The owning screen's appearance; the map finishes loading (once) after it first appears.
    void viewWillAppear();
    void viewWillDisappear();
    bool isAppearing() const { return appearing_; }

    float zoomLevel() const { return zoomLevel_; }
    void setZoomLevel(float level);  // kept within kMinZoomLevel..kMaxZoomLevel
    const Coordinate& centerCoordinate() const { return center_; }
    void setCenterCoordinate(const Coordinate& center, bool animated);

    const std::vector<std::shared_ptr<PointAnnotation>>& annotations() const {
        return annotations_;
    }
    void addAnnotation(const std::shared_ptr<PointAnnotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& annotations);
    const std::vector<std::shared_ptr<Overlay>>& overlays() const { return overlays_; }
    void addOverlay(const std::shared_ptr<Overlay>& overlay);
    void removeOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays);

    // Where a coordinate lies in this view's bounds, and back.
    gfx::Point pointForCoordinate(const Coordinate& coordinate) const;
    Coordinate coordinateForPoint(gfx::Point point) const;
    // The marker showing an annotation, none when it is not on this map.
    std::shared_ptr<ui::Label> markerFor(const PointAnnotation& annotation) const;

    // What a finger does (tests and the simulator), at a point of this view's bounds. A tap
    // away from every marker is a tap on a blank spot.
    void tapAt(gfx::Point point);
    void doubleTapAt(gfx::Point point);

    void boundsDidChange() override;

  protected:
    explicit MapView(const gfx::Rect& frame);

  private:
    struct Marker {
        std::shared_ptr<PointAnnotation> annotation;
        std::shared_ptr<ui::Label> label;
    };

    void placeMarkers();
    double worldSize() const;

    std::weak_ptr<MapViewDelegate> delegate_;
    bool appearing_ = false;
    bool loaded_ = false;
    float zoomLevel_ = kDefaultZoomLevel;
    Coordinate center_ = kDefaultCenter;
    std::vector<std::shared_ptr<PointAnnotation>> annotations_;
    std::vector<Marker> markers_;
    std::vector<std::shared_ptr<Overlay>> overlays_;
};

}  // namespace services::map
