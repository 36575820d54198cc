#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "movie/SeatObj.h"
#include "platform/graphics/Image.h"
#include "platform/ui/PlaceGrid.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace gfx {
class Canvas;
}

// A showing's hall: the seat-map string drawn as seat images under the screen's caption. Free
// seats are picked and unpicked by taps, up to maxSelected; each change is told to
// changeHandler. The hall is one view: its places are kept in one flat array, drawn from one
// image per state and found under a finger by the seat pitch.
class MovieSeatView : public ui::View, public ui::PlaceGrid {
  public:
    static std::shared_ptr<MovieSeatView> create(const gfx::Rect& frame = {});
    ~MovieSeatView() override;

    int maxSelected = 0;
    std::vector<std::shared_ptr<SeatObj>> selectedSet;  // in the order they were picked
    std::function<void(const std::vector<std::shared_ptr<SeatObj>>&)> changeHandler;
    std::string dataStr;
    int maxRow = 0;
    int maxCol = 0;

    // The largest hall: its rows times the places of its longest row. A bigger map is refused
    // whole, as if no string had come: only the caption shows.
    static constexpr std::int64_t kMaxPlaces = std::int64_t{1} << 20;
    // Why a seat-map string's grid is beyond kMaxPlaces (counted, not parsed), its size against
    // the bound, for the log; none when it fits.
    static std::optional<std::string> sizeRefusal(std::string_view str);

    // Parses the string, empties the selection (without telling the owner) and draws.
    void assingData(std::string str);
    void drawSeats();
    void onSeatClick(ui::TapGestureRecognizer& recognizer);

    // The position in grid row r, column c (from 0) as a seat; a gap outside the map.
    SeatObj seatAt(int r, int c) const;
    // Where that position is drawn, and its tag (c + r × maxCol).
    gfx::Rect placeFrame(int r, int c) const;
    std::int64_t placeTag(int r, int c) const;

    std::vector<std::vector<Place>> placeRows() const override;
    void visitPlaceRows(const std::function<bool(const std::vector<Place>&)>& each) const override;
    std::optional<Place> findPlace(int row, int number) const override;
    void drawContent(gfx::Canvas& canvas) override;

    static constexpr const char* kCaption = "屏幕方向";
    static constexpr const char* kFreeImage = "座位_可选";
    static constexpr const char* kTakenImage = "座位_不可选";
    static constexpr const char* kPickedImage = "座位_选中";

  protected:
    explicit MovieSeatView(const gfx::Rect& frame);

  private:
    // One position of the string: a seat entry's fields, its identifier as a piece of dataStr.
    struct SeatPlace {
        std::uint32_t idStart = 0;
        std::uint32_t idLength = 0;
        int row = 0;
        int number = 0;
        int status = SeatObj::kGap;
        bool isSeat = false;
        bool selected = false;
    };

    // The index in places_ of grid row r, column c; none outside the map.
    std::optional<std::size_t> placeIndex(std::int64_t r, std::int64_t c) const;
    std::shared_ptr<SeatObj> makeSeat(std::size_t index) const;
    State stateOf(const SeatPlace& place) const;
    // Draws every seat on a new layer for a canvas of that scale whose grid origin lies `phase`
    // pixels past a whole pixel; then only the seats a pick changed.
    void drawLayer(double scale, gfx::Point phase);
    void redrawChanged();

    std::vector<SeatPlace> places_;            // every position, row after row
    std::vector<std::uint32_t> rowStarts_;     // each row's first index in places_, then the end
    std::vector<std::size_t> selectedPlaces_;  // the places of selectedSet, in its order
    double pitch_ = 0;  // as drawSeats laid the map out; 0 while no seat is shown
    std::shared_ptr<gfx::Image> freeImage_;
    std::shared_ptr<gfx::Image> takenImage_;
    std::shared_ptr<gfx::Image> pickedImage_;
    // The seats as last drawn, on the pixels of the canvas they were drawn for: each frame
    // copies it whole, a pick redraws only its own seat on it.
    std::unique_ptr<gfx::Canvas> layer_;
    double layerScale_ = 0;
    gfx::Point layerPhase_;
    std::vector<std::size_t> changed_;  // places picked or unpicked since the layer was drawn
};
