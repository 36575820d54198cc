#include "movie/MovieSeatView.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* kSeatOverLimit = "超过最大订票数量";

// Splits at sep: every piece, empty ones too (an empty text is one empty piece).
template <class Each>
void forEachSeatPiece(std::string_view text, char sep, Each each) {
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

}  // namespace

std::shared_ptr<MovieSeatView> MovieSeatView::create(const gfx::Rect& frame) {
    return std::shared_ptr<MovieSeatView>(new MovieSeatView(frame));
}

MovieSeatView::MovieSeatView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<MovieSeatView> MovieSeatView::self() {
    return std::static_pointer_cast<MovieSeatView>(shared_from_this());
}

void MovieSeatView::assingData(const std::string& str) {
    dataStr = str;
    seatAry.clear();
    selectedSet.clear();
    maxRow = 0;
    maxCol = 0;
    forEachSeatPiece(dataStr, ';', [this](std::string_view rowText) {
        // A row's seats live in one block; each seat pointer shares the block.
        auto block = std::make_shared<std::vector<SeatObj>>(
            static_cast<std::size_t>(std::count(rowText.begin(), rowText.end(), ',')) + 1);
        std::size_t i = 0;
        forEachSeatPiece(rowText, ',', [&](std::string_view position) {
            SeatObj::parse(position, (*block)[i++]);
        });
        std::vector<std::shared_ptr<SeatObj>> row;
        row.reserve(block->size());
        for (auto& seat : *block)
            row.emplace_back(block, &seat);
        maxCol = std::max(maxCol, static_cast<int>(row.size()));
        seatAry.push_back(std::move(row));
    });
    maxRow = static_cast<int>(seatAry.size());
    drawSeats();
}

void MovieSeatView::drawSeats() {
    removeAllSubviews();
    seatViews_.clear();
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
    const double pitch = std::min((width - 20) / maxCol, (height - 80) / maxRow);
    if (!(pitch > 0))
        return;
    const double side = 0.8 * pitch;

    auto freeImage = gfx::Image::named(kFreeImage);
    auto takenImage = gfx::Image::named(kTakenImage);
    auto me = self();
    seatViews_.resize(seatAry.size());
    for (int r = 0; r < maxRow; ++r) {
        const auto& row = seatAry[r];
        auto& views = seatViews_[r];
        views.reserve(row.size());
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            auto seatView = ui::ImageView::create({pitch * c + 10, pitch * r + 40, side, side});
            const int status = row[c]->status;
            if (status == SeatObj::kTaken) {
                seatView->setImage(takenImage);
            } else if (status == SeatObj::kFree) {
                seatView->setImage(freeImage);
                seatView->setUserInteractionEnabled(true);
                seatView->setTag(c + r * maxCol);
                seatView->addGestureRecognizer(
                    ui::TapGestureRecognizer::create(me, &MovieSeatView::onSeatClick));
            }
            views.push_back(seatView);
            addSubview(seatView);
        }
    }
}

std::shared_ptr<SeatObj> MovieSeatView::seatForTag(int tag) const {
    if (maxCol <= 0 || tag < 0)
        return nullptr;
    const int r = tag / maxCol;
    const int c = tag - r * maxCol;
    if (r >= static_cast<int>(seatAry.size()) || c >= static_cast<int>(seatAry[r].size()))
        return nullptr;
    return seatAry[r][c];
}

bool MovieSeatView::isSelected(const SeatObj& seat) const {
    return std::any_of(selectedSet.begin(), selectedSet.end(),
                       [&seat](const auto& s) { return s.get() == &seat; });
}

void MovieSeatView::onSeatClick(ui::TapGestureRecognizer& recognizer) {
    auto imageView = std::dynamic_pointer_cast<ui::ImageView>(recognizer.view());
    auto seat = imageView ? seatForTag(imageView->tag()) : nullptr;
    if (!seat)
        return;
    if (seat->selected) {
        seat->selected = false;
        imageView->setImageNamed(kFreeImage);
        selectedSet.erase(std::remove(selectedSet.begin(), selectedSet.end(), seat),
                          selectedSet.end());
    } else if (static_cast<int>(selectedSet.size()) >= maxSelected) {
        foundation::logLine(kSeatOverLimit);
        return;
    } else {
        seat->selected = true;
        imageView->setImageNamed(kPickedImage);
        if (!isSelected(*seat))
            selectedSet.push_back(seat);
    }
    if (changeHandler)
        changeHandler(selectedSet);
}

std::vector<std::vector<ui::PlaceGrid::Place>> MovieSeatView::placeRows() const {
    std::vector<std::vector<Place>> rows;
    if (seatViews_.empty())
        return rows;
    rows.reserve(seatAry.size());
    for (std::size_t r = 0; r < seatAry.size(); ++r) {
        std::vector<Place> places;
        places.reserve(seatAry[r].size());
        for (std::size_t c = 0; c < seatAry[r].size(); ++c) {
            const SeatObj& seat = *seatAry[r][c];
            Place place;
            place.row = seat.row;
            place.number = seat.col;
            if (seat.status == SeatObj::kTaken)
                place.state = State::Taken;
            else if (seat.status == SeatObj::kFree)
                place.state = seat.selected ? State::Picked : State::Free;
            if (place.state != State::Gap && r < seatViews_.size() && c < seatViews_[r].size())
                place.view = seatViews_[r][c].lock();
            places.push_back(std::move(place));
        }
        rows.push_back(std::move(places));
    }
    return rows;
}
