#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;

// A view that shows places in rows for a finger to pick (a hall's seats). It tells what it
// shows row by row, so that the simulator can outline it and pick a place by its numbers.
class PlaceGrid {
  public:
    enum class State { Gap, Free, Taken, Picked };
    struct Place {
        State state = State::Gap;
        int row = 0;                 // the row number the user is told
        int number = 0;              // the place's number in its row
        std::shared_ptr<View> view;  // what a finger taps; none for a gap
    };

    virtual ~PlaceGrid() = default;
    // The rows top to bottom, each left to right; empty while nothing is shown.
    virtual std::vector<std::vector<Place>> placeRows() const = 0;
};

}  // namespace ui
