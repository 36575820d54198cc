#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace ui {

// A view that shows places in rows for a finger to pick (a hall's seats). It tells what it
// shows row by row, so that the simulator can outline it and pick a place by its numbers.
class PlaceGrid {
  public:
    enum class State { Gap, Free, Taken, Picked };
    struct Place {
        State state = State::Gap;
        int row = 0;      // the row number the user is told
        int number = 0;   // the place's number in its row
        gfx::Rect frame;  // where a finger taps it, in the grid view's coordinates
    };

    virtual ~PlaceGrid() = default;
    // The rows top to bottom, each left to right; empty while nothing is shown.
    virtual std::vector<std::vector<Place>> placeRows() const = 0;
    // The same rows handed over one at a time until `each` returns false, so that a reader
    // that summarises a large grid never holds all of it; by default from placeRows().
    virtual void visitPlaceRows(const std::function<bool(const std::vector<Place>&)>& each) const {
        for (const auto& row : placeRows()) {
            if (!each(row))
                return;
        }
    }
    // The first place shown that is no gap and is told as row/number; none when there is none.
    virtual std::optional<Place> findPlace(int row, int number) const {
        for (auto& places : placeRows()) {
            for (auto& p : places) {
                if (p.state != State::Gap && p.row == row && p.number == number)
                    return p;
            }
        }
        return std::nullopt;
    }
};

}  // namespace ui
