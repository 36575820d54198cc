/*
 * Parses a seat-map string, rows split by ';' and positions by ',', into one flat array of places
 * indexed through row starts, and lays them out on a square pitch fitted to the view under a
 * caption. Taps are mapped back to a place by the same pitch and toggle free seats, keeping the
 * picks in two parallel lists. Drawing goes through a cached layer canvas keyed on the canvas
 * scale and sub-pixel offset, and a pick queues only its own cell for redrawing. The pitch is
 * computed only by drawSeats, which assingData calls, so a new view size takes effect only when
 * drawSeats runs again.
 */
#include "movie/MovieSeatView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/foundation/Log.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageStamp.h"
#include "platform/ui/Label.h"

namespace {

// The log line written when a tap would pick one seat beyond maxSelected.
constexpr const char* kSeatOverLimit = "超过最大订票数量";

// Splits at sep: every piece, empty ones too (an empty text is one empty piece).
template <class Each>
void forEachSeatPiece(std::string_view text, char sep, Each each) {
    // For "1,2," the pieces are "1", "2" and a final empty one, so every separator adds a piece;
    // sizeRefusal and the reserve in assingData count positions the same way.
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(sep, start);
        if (end == std::string_view::npos) {
            each(text.substr(start));
            return;
        }
        each(text.substr(start, end - start));
        start = end + 1;
    }
}

// One stamp per seat state for a canvas, each made when first needed.
class SeatStampSet {
  public:
    SeatStampSet(gfx::Canvas& canvas, double side, const std::shared_ptr<gfx::Image>& free,
                 const std::shared_ptr<gfx::Image>& taken,
                 const std::shared_ptr<gfx::Image>& picked)
        : canvas_(canvas), side_(side), images_{free, taken, picked} {}

    // Gaps never get a stamp, and neither does a state whose image could not be loaded, so callers
    // skip drawing it.
    gfx::ImageStamp* stampFor(ui::PlaceGrid::State state) {
        int i = 0;
        switch (state) {
            case ui::PlaceGrid::State::Free:
                i = 0;
                break;
            case ui::PlaceGrid::State::Taken:
                i = 1;
                break;
            case ui::PlaceGrid::State::Picked:
                i = 2;
                break;
            case ui::PlaceGrid::State::Gap:
                return nullptr;
        }
        if (!images_[i])
            return nullptr;
        // Made on first use for this canvas and size, so a layer with no taken seats never builds
        // that stamp.
        if (!stamps_[i])
            stamps_[i].emplace(canvas_, *images_[i], gfx::Size{side_, side_});
        return &*stamps_[i];
    }

  private:
    gfx::Canvas& canvas_;
    double side_;
    std::array<std::shared_ptr<gfx::Image>, 3> images_;
    std::array<std::optional<gfx::ImageStamp>, 3> stamps_;
};

// A layer drawn again for more picks than this is cheaper than seat by seat.
constexpr std::size_t kSeatLayerMaxChanges = 64;

}  // namespace

// The constructor is protected so that every view comes from here, already held by a shared
// pointer that the tap recognizer can be given.
std::shared_ptr<MovieSeatView> MovieSeatView::create(const gfx::Rect& frame) {
    auto view = std::shared_ptr<MovieSeatView>(new MovieSeatView(frame));
    view->addGestureRecognizer(ui::TapGestureRecognizer::create(view, &MovieSeatView::onSeatClick));
    return view;
}

MovieSeatView::MovieSeatView(const gfx::Rect& frame) : ui::View(frame) {}

MovieSeatView::~MovieSeatView() = default;

std::optional<std::string> MovieSeatView::sizeRefusal(std::string_view str) {
    // Offsets into dataStr are kept as 32-bit idStart and idLength, so a longer string could not
    // be addressed.
    constexpr std::size_t kMaxBytes = std::numeric_limits<std::uint32_t>::max();
    if (str.size() > kMaxBytes)
        return fmt::format("seat map refused: {} bytes, more than the {} a map may take",
                           str.size(), kMaxBytes);
    // Counts rows and positions as the parser will split them: each ';' starts a row and each ','
    // adds a position, so "a,b;c" is two rows with a longest of two.
    std::int64_t rows = 1, longest = 0, inRow = 1;
    for (char ch : str) {
        if (ch == ',') {
            ++inRow;
        } else if (ch == ';') {
            longest = std::max(longest, inRow);
            inRow = 1;
            ++rows;
        }
    }
    longest = std::max(longest, inRow);
    // The per-side checks come first, so the product is only formed when both sides are at most
    // 2^20 and stays far inside int64. A hall of 1100 rows of 1000 places passes both, but its
    // 1,100,000 places exceed 1,048,576 and are refused.
    if (rows <= kMaxPlaces && longest <= kMaxPlaces && rows * longest <= kMaxPlaces)
        return std::nullopt;
    return fmt::format(
        "seat map refused: {} {} by {} places, more than the {} places of the "
        "largest hall",
        rows, rows == 1 ? "row" : "rows", longest, kMaxPlaces);
}

void MovieSeatView::assingData(std::string str) {
    dataStr = std::move(str);
    // Everything is cleared first, so a refused map leaves maxRow at 0 and drawSeats shows only
    // the caption.
    places_.clear();
    rowStarts_.clear();
    selectedSet.clear();
    selectedPlaces_.clear();
    maxRow = 0;
    maxCol = 0;
    if (auto refusal = sizeRefusal(dataStr)) {
        foundation::logLine(*refusal);
        drawSeats();
        return;
    }
    const std::string_view text = dataStr;
    // Exactly the number of positions the splits below produce: one more than the separators.
    places_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ',') +
                                             std::count(text.begin(), text.end(), ';') + 1));
    // An empty string still yields one row holding one empty position, which is a gap, so maxRow
    // and maxCol are both 1.
    forEachSeatPiece(text, ';', [&](std::string_view rowText) {
        const std::size_t start = places_.size();
        rowStarts_.push_back(static_cast<std::uint32_t>(start));
        forEachSeatPiece(rowText, ',', [&](std::string_view position) {
            const SeatObj::Fields f = SeatObj::fields(position);
            SeatPlace place;
            if (f.isSeat) {
                place.isSeat = true;
                // Both views point into dataStr, so the pointer difference is the identifier's
                // offset there; makeSeat copies it back out, which holds only while dataStr stays
                // as parsed.
                place.idStart = static_cast<std::uint32_t>(f.seatId.data() - text.data());
                place.idLength = static_cast<std::uint32_t>(f.seatId.size());
                place.row = f.row;
                place.number = f.col;
                place.status = f.status;
            }
            places_.push_back(place);
        });
        // Rows may differ in length; maxCol is the longest, and shorter rows simply end early
        // rather than being padded.
        maxCol = std::max(maxCol, static_cast<int>(places_.size() - start));
    });
    // The end sentinel lets row r be read as rowStarts_[r] up to rowStarts_[r + 1] for every r,
    // the last one included.
    rowStarts_.push_back(static_cast<std::uint32_t>(places_.size()));
    maxRow = static_cast<int>(rowStarts_.size() - 1);
    drawSeats();
}

void MovieSeatView::drawSeats() {
    // Clearing the layer and the change list forces drawContent to rebuild from the new map;
    // setNeedsDisplay comes before the early returns so old seats disappear even when none are
    // drawn.
    removeAllSubviews();
    pitch_ = 0;
    layer_.reset();
    changed_.clear();
    setNeedsDisplay();
    const double width = bounds().width();
    const double height = bounds().height();

    auto caption = ui::Label::create({30, 10, width - 60, 20});
    caption->setBackgroundColor(gfx::Color::rgb255(248, 248, 248));
    caption->setTextColor(gfx::Color::rgb255(88, 81, 83));
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setFont(gfx::Font::systemFont(13));
    caption->setText(kCaption);
    addSubview(caption);

    // With no rows, or a view too small for the hall, there is no room for a seat: only the
    // caption shows and nothing can be tapped.
    if (maxRow <= 0 || maxCol <= 0)
        return;
    // The square pitch fits both ways, leaving 10 points at each side, 40 above for the caption
    // and 40 below. For a 320 by 400 view with 10 columns and 8 rows, 300/10 is 30 and 320/8 is
    // 40, so the pitch is 30.
    const double pitch = std::min((width - 20) / maxCol, (height - 80) / maxRow);
    // A view narrower than 20 or lower than 80 points gives a pitch of zero or less; pitch_ then
    // stays 0, which turns off taps and drawing.
    if (!(pitch > 0))
        return;
    pitch_ = pitch;
    freeImage_ = gfx::Image::named(kFreeImage);
    takenImage_ = gfx::Image::named(kTakenImage);
    pickedImage_ = gfx::Image::named(kPickedImage);
}

gfx::Rect MovieSeatView::placeFrame(int r, int c) const {
    // Seats take 0.8 of the pitch, leaving a fifth of it between neighbours; with pitch 30, row 1,
    // column 2 is {70, 70, 24, 24}.
    const double side = 0.8 * pitch_;
    return {pitch_ * c + 10, pitch_ * r + 40, side, side};
}

std::int64_t MovieSeatView::placeTag(int r, int c) const {
    // Widened before multiplying so that large maps cannot overflow int; with maxCol 10, row 2,
    // column 3 is tag 23.
    return c + static_cast<std::int64_t>(r) * maxCol;
}

std::optional<std::size_t> MovieSeatView::placeIndex(std::int64_t r, std::int64_t c) const {
    if (r < 0 || c < 0 || r >= maxRow)
        return std::nullopt;
    const std::size_t start = rowStarts_[static_cast<std::size_t>(r)];
    const std::size_t end = rowStarts_[static_cast<std::size_t>(r) + 1];
    // Rows shorter than maxCol have no place past their end, so a column valid for the longest row
    // can still fall outside this one.
    if (static_cast<std::size_t>(c) >= end - start)
        return std::nullopt;
    return start + static_cast<std::size_t>(c);
}

std::shared_ptr<SeatObj> MovieSeatView::makeSeat(std::size_t index) const {
    const SeatPlace& place = places_[index];
    auto seat = std::make_shared<SeatObj>();
    // Only seat entries get an identifier, copied out of dataStr; a gap's stays empty.
    if (place.isSeat)
        seat->seatId = dataStr.substr(place.idStart, place.idLength);
    seat->status = place.status;
    seat->row = place.row;
    seat->col = place.number;
    seat->selected = place.selected;
    return seat;
}

SeatObj MovieSeatView::seatAt(int r, int c) const {
    auto index = placeIndex(r, c);
    // Outside the map the result is a default SeatObj, which is a gap with status kGap.
    return index ? *makeSeat(*index) : SeatObj();
}

void MovieSeatView::onSeatClick(ui::TapGestureRecognizer& recognizer) {
    if (!(pitch_ > 0))
        return;
    // The place under the finger, by the pitch; the room between two seats is no seat's.
    const gfx::Point at = recognizer.location();
    // Inverts placeFrame: with pitch 30, a tap at (85, 75) gives 2.5 across and about 1.17 down,
    // so column 2, row 1; a tap at (96, 75) gives about 2.87 across, whose fraction of 0.87 lies
    // in the gap and is ignored.
    const double across = (at.x - 10) / pitch_, down = (at.y - 40) / pitch_;
    if (!(across >= 0 && down >= 0 && across < maxCol && down < maxRow))
        return;
    const auto c = static_cast<int>(across), r = static_cast<int>(down);
    if (across - c >= 0.8 || down - r >= 0.8)
        return;
    // Only a free seat answers a tap.
    auto index = placeIndex(r, c);
    // Taken seats, gaps and any unknown status are ignored, as is a column past the end of a short
    // row.
    if (!index || places_[*index].status != SeatObj::kFree)
        return;
    SeatPlace& seat = places_[*index];
    if (seat.selected) {
        seat.selected = false;
        // selectedPlaces_ mirrors selectedSet entry for entry, so the position found here removes
        // the matching seat object from both.
        for (std::size_t k = 0; k < selectedPlaces_.size(); ++k) {
            if (selectedPlaces_[k] == *index) {
                selectedPlaces_.erase(selectedPlaces_.begin() + static_cast<std::ptrdiff_t>(k));
                selectedSet.erase(selectedSet.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
        }
    } else if (static_cast<std::int64_t>(selectedSet.size()) >= maxSelected) {
        // The limit applies only to new picks, so unpicking always works; with the default
        // maxSelected of 0 no seat can be picked. A refused pick changes nothing and does not call
        // changeHandler.
        foundation::logLine(kSeatOverLimit);
        return;
    } else {
        // Marked before the copy is made, so the SeatObj added to selectedSet reports selected as
        // true.
        seat.selected = true;
        selectedSet.push_back(makeSeat(*index));
        selectedPlaces_.push_back(*index);
    }
    // Only this place is queued for the next frame's partial redraw, while the handler gets the
    // whole current selection.
    changed_.push_back(*index);
    setNeedsDisplay();
    if (changeHandler)
        changeHandler(selectedSet);
}

ui::PlaceGrid::State MovieSeatView::stateOf(const SeatPlace& place) const {
    // Any status other than kFree or kTaken, such as 2, is drawn and searched as a gap, so such a
    // seat is neither shown nor tappable.
    if (place.status == SeatObj::kTaken)
        return State::Taken;
    if (place.status == SeatObj::kFree)
        return place.selected ? State::Picked : State::Free;
    return State::Gap;
}

std::vector<std::vector<ui::PlaceGrid::Place>> MovieSeatView::placeRows() const {
    std::vector<std::vector<Place>> rows;
    // visitPlaceRows yields nothing while pitch_ is 0, so nothing is reserved then.
    rows.reserve(pitch_ > 0 ? static_cast<std::size_t>(maxRow) : 0);
    visitPlaceRows([&](const std::vector<Place>& places) {
        // visitPlaceRows reuses its row buffer, so the row is copied here.
        rows.push_back(places);
        return true;
    });
    return rows;
}

void MovieSeatView::visitPlaceRows(
    const std::function<bool(const std::vector<Place>&)>& each) const {
    if (!(pitch_ > 0))
        return;
    // One row's buffer, filled again for each row.
    std::vector<Place> places;
    for (int r = 0; r < maxRow; ++r) {
        const std::size_t start = rowStarts_[r], end = rowStarts_[r + 1];
        places.clear();
        for (std::size_t i = start; i < end; ++i) {
            const SeatPlace& seat = places_[i];
            // Each place carries its grid frame from placeFrame, gaps included, so callers can lay
            // out every position.
            places.push_back(Place{stateOf(seat), seat.row, seat.number,
                                   placeFrame(r, static_cast<int>(i - start))});
        }
        // Returning false from the callback stops the walk; the vector it sees is refilled for the
        // next row, so anything kept must be copied.
        if (!each(places))
            return;
    }
}

std::optional<ui::PlaceGrid::Place> MovieSeatView::findPlace(int row, int number) const {
    if (!(pitch_ > 0))
        return std::nullopt;
    for (int r = 0; r < maxRow; ++r) {
        for (std::size_t i = rowStarts_[r]; i < rowStarts_[r + 1]; ++i) {
            const SeatPlace& seat = places_[i];
            const State state = stateOf(seat);
            // Matches by the row and seat number the user is told, not by grid position, skipping
            // gaps; if two places share both numbers, the first in row order wins.
            if (state != State::Gap && seat.row == row && seat.number == number)
                return Place{state, seat.row, seat.number,
                             placeFrame(r, static_cast<int>(i - rowStarts_[r]))};
        }
    }
    return std::nullopt;
}

void MovieSeatView::drawContent(gfx::Canvas& canvas) {
    if (!(pitch_ > 0))
        return;
    // The layer is kept for the canvas's scale and the grid's place between whole pixels.
    const gfx::Point origin{10, 40};
    const double scale = canvas.scale();
    const gfx::Point device = canvas.deviceOf(origin);
    // The fraction of a device pixel at which the grid origin lands; at scale 2, an origin mapped
    // to x 20.5 has an x phase of 0.5.
    const gfx::Point phase{device.x - std::floor(device.x), device.y - std::floor(device.y)};
    // The layer is rebuilt when missing, when scale or phase changed, or when more than
    // kSeatLayerMaxChanges picks queued up; otherwise only the queued cells are redrawn.
    if (!layer_ || layerScale_ != scale || !(layerPhase_ == phase) ||
        changed_.size() > kSeatLayerMaxChanges)
        drawLayer(scale, phase);
    else if (!changed_.empty())
        redrawChanged();
    changed_.clear();
    const gfx::Size size = layer_->size();
    // Shifting back by phase/scale points puts the layer's pixels on whole device pixels, while
    // the translate in drawLayer returns the seats to where placeFrame puts them.
    canvas.drawImage(*layer_->image(), {origin.x - phase.x / scale, origin.y - phase.y / scale,
                                        size.width, size.height});
}

void MovieSeatView::drawLayer(double scale, gfx::Point phase) {
    layerScale_ = scale;
    layerPhase_ = phase;
    // One pixel more each way for the phase.
    layer_ = std::make_unique<gfx::Canvas>(
        gfx::Size{pitch_ * maxCol + 1 / scale, pitch_ * maxRow + 1 / scale}, scale);
    layer_->translate(phase.x / scale, phase.y / scale);
    SeatStampSet stamps(*layer_, 0.8 * pitch_, freeImage_, takenImage_, pickedImage_);
    for (int r = 0; r < maxRow; ++r) {
        const std::size_t start = rowStarts_[r];
        const int count = static_cast<int>(rowStarts_[r + 1] - start);
        for (int c = 0; c < count; ++c) {
            // Each seat stays inside its own cell, so that it can be drawn anew alone.
            if (auto* stamp = stamps.stampFor(stateOf(places_[start + c])))
                stamp->drawAt({pitch_ * c, pitch_ * r}, {pitch_ * c, pitch_ * r, pitch_, pitch_});
        }
    }
}

void MovieSeatView::redrawChanged() {
    SeatStampSet stamps(*layer_, 0.8 * pitch_, freeImage_, takenImage_, pickedImage_);
    for (std::size_t index : changed_) {
        // Every row has at least one position, so rowStarts_ strictly increases and the last start
        // not greater than the index marks its row: with starts {0, 10, 18, 28}, index 12 is row
        // 1, column 2.
        const auto row = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), index) - 1;
        const int r = static_cast<int>(row - rowStarts_.begin());
        const int c = static_cast<int>(index - *row);
        const gfx::Rect cell{pitch_ * c, pitch_ * r, pitch_, pitch_};
        auto* stamp = stamps.stampFor(stateOf(places_[index]));
        if (!stamp)
            continue;
        // The cell is cleared first so the previous state's image does not show beneath the new
        // one.
        stamp->erase(cell);
        stamp->drawAt({pitch_ * c, pitch_ * r}, cell);
    }
}
