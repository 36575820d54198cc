/*
 * Projects coordinates with Web Mercator onto a square world whose side doubles with each zoom
 * level, with center_ at the middle of the bounds. Each annotation gets one red label marker,
 * which placeMarkers repositions when the zoom, centre, bounds or annotation set changes. Overlays
 * are only kept in a list here. Taps are converted back to coordinates for the delegate, and the
 * first appearance reports that loading finished from the run loop.
 */
#include "platform/services/map/MapView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/foundation/RunLoop.h"

namespace services::map {

namespace {

constexpr double kTileSize = 256;
constexpr double kMarkerWidth = 160;
constexpr double kMarkerHeight = 24;
// Web Mercator cannot show the poles.
constexpr double kMaxLatitude = 85.05112878;

// A coordinate on the whole world's square of side 1.
gfx::Point unitPoint(const Coordinate& c) {
    // The clamp keeps tan finite at the poles; for example, latitude 0, longitude 0 gives (0.5,
    // 0.5), the middle of the unit square.
    double lat = std::clamp(c.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    double x = (c.longitude + 180) / 360;
    double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / std::numbers::pi) / 2;
    return {x, y};
}

Coordinate unitCoordinate(gfx::Point p) {
    double lon = p.x * 360 - 180;
    // The inverse of unitPoint: y 0.5 gives latitude 0, and x 0.75 gives longitude 90.
    double lat = std::atan(std::sinh(std::numbers::pi * (1 - 2 * p.y))) * 180 / std::numbers::pi;
    return {lat, lon};
}

}  // namespace

std::shared_ptr<MapView> MapView::create(const gfx::Rect& frame) {
    return std::shared_ptr<MapView>(new MapView(frame));
}

MapView::MapView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::rgb255(232, 236, 226));
    setClipsToBounds(true);
}

void MapView::viewWillAppear() {
    appearing_ = true;
    // Loading finishes once per view; later appearances only set appearing_.
    if (loaded_)
        return;
    loaded_ = true;
    std::weak_ptr<View> weakSelf = weak_from_this();
    foundation::RunLoop::main().defer([weakSelf] {
        // weak_from_this yields a View pointer, cast back since this object is a MapView.
        auto self = std::static_pointer_cast<MapView>(weakSelf.lock());
        if (!self)
            return;
        if (auto d = self->delegate())
            d->mapViewDidFinishLoading(*self);
    });
}

void MapView::viewWillDisappear() {
    appearing_ = false;
}

void MapView::setZoomLevel(float level) {
    // Out-of-range levels are pinned to kMinZoomLevel or kMaxZoomLevel before the markers move.
    zoomLevel_ = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    placeMarkers();
}

void MapView::setCenterCoordinate(const Coordinate& center, bool /*animated*/) {
    center_ = center;
    placeMarkers();
}

void MapView::addAnnotation(const std::shared_ptr<PointAnnotation>& annotation) {
    // Null or already-added annotations are ignored, so each annotation has at most one marker.
    if (!annotation ||
        std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end())
        return;
    annotations_.push_back(annotation);
    // The origin is provisional; placeMarkers at the end sets the real frame.
    auto label = ui::Label::create({0, 0, kMarkerWidth, kMarkerHeight});
    label->setText(annotation->title);
    label->setFont(gfx::Font::systemFont(12));
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::rgb255(230, 70, 60));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->layer().cornerRadius = 4;
    addSubview(label);
    markers_.push_back({annotation, label});
    placeMarkers();
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& annotations) {
    for (const auto& annotation : annotations) {
        // An annotation that is not on the map is skipped harmlessly; a matching label leaves the
        // view before its marker is dropped.
        std::erase(annotations_, annotation);
        std::erase_if(markers_, [&](const Marker& m) {
            if (m.annotation != annotation)
                return false;
            m.label->removeFromSuperview();
            return true;
        });
    }
}

void MapView::addOverlay(const std::shared_ptr<Overlay>& overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void MapView::removeOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays) {
    for (const auto& overlay : overlays)
        std::erase(overlays_, overlay);
}

double MapView::worldSize() const {
    // Zoom 0 gives 256 points, zoom 2 gives 1024, and fractional levels fall between.
    return kTileSize * std::pow(2.0, zoomLevel_);
}

gfx::Point MapView::pointForCoordinate(const Coordinate& coordinate) const {
    gfx::Point p = unitPoint(coordinate);
    gfx::Point c = unitPoint(center_);
    gfx::Rect b = bounds();
    // At zoom 0 with centre (0,0), longitude 90 lies 0.25 × 256 = 64 points right of midX.
    return {b.midX() + (p.x - c.x) * worldSize(), b.midY() + (p.y - c.y) * worldSize()};
}

Coordinate MapView::coordinateForPoint(gfx::Point point) const {
    gfx::Point c = unitPoint(center_);
    gfx::Rect b = bounds();
    return unitCoordinate(
        {c.x + (point.x - b.midX()) / worldSize(), c.y + (point.y - b.midY()) / worldSize()});
}

std::shared_ptr<ui::Label> MapView::markerFor(const PointAnnotation& annotation) const {
    for (const auto& m : markers_) {
        // Matched by identity, not by title or coordinate.
        if (m.annotation.get() == &annotation)
            return m.label;
    }
    return nullptr;
}

void MapView::tapAt(gfx::Point point) {
    bool onMarker = std::any_of(markers_.begin(), markers_.end(),
                                [&](const Marker& m) { return m.label->frame().contains(point); });
    // A tap on a marker label is swallowed, not reported as a tap on blank map.
    if (onMarker)
        return;
    if (auto d = delegate())
        d->mapViewClickedBlank(*this, coordinateForPoint(point));
}

void MapView::doubleTapAt(gfx::Point point) {
    // Double taps are reported even when they land on a marker.
    if (auto d = delegate())
        d->mapViewDoubleClicked(*this, coordinateForPoint(point));
}

void MapView::boundsDidChange() {
    ui::View::boundsDidChange();
    // Markers are placed against the bounds just set.
    placeMarkers();
}

// Each marker stands centred just above its point.
void MapView::placeMarkers() {
    for (auto& m : markers_) {
        gfx::Point p = pointForCoordinate(m.annotation->coordinate);
        // A point at (100, 200) gives the frame (20, 176, 160, 24).
        m.label->setFrame(
            {p.x - kMarkerWidth / 2, p.y - kMarkerHeight, kMarkerWidth, kMarkerHeight});
    }
}

}  // namespace services::map
