#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "movie/SeatObj.h"
#include "platform/ui/PlaceGrid.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

// A showing's hall: the seat-map string drawn as seat images under the screen's caption. Free
// seats are picked and unpicked by taps, up to maxSelected; each change is told to
// changeHandler.
class MovieSeatView : public ui::View, public ui::PlaceGrid {
  public:
    static std::shared_ptr<MovieSeatView> create(const gfx::Rect& frame = {});

    int maxSelected = 0;
    std::vector<std::shared_ptr<SeatObj>> selectedSet;  // in the order they were picked
    std::function<void(const std::vector<std::shared_ptr<SeatObj>>&)> changeHandler;
    std::string dataStr;
    std::vector<std::vector<std::shared_ptr<SeatObj>>> seatAry;
    int maxRow = 0;
    int maxCol = 0;

    // Parses the string, empties the selection (without telling the owner) and draws.
    void assingData(const std::string& str);
    void drawSeats();
    void onSeatClick(ui::TapGestureRecognizer& recognizer);

    std::vector<std::vector<Place>> placeRows() const override;

    static constexpr const char* kCaption = "屏幕方向";
    static constexpr const char* kFreeImage = "座位_可选";
    static constexpr const char* kTakenImage = "座位_不可选";
    static constexpr const char* kPickedImage = "座位_选中";

  protected:
    explicit MovieSeatView(const gfx::Rect& frame);

  private:
    std::shared_ptr<MovieSeatView> self();
    // The seat a tag names; none when the tag lies outside the map.
    std::shared_ptr<SeatObj> seatForTag(int tag) const;
    bool isSelected(const SeatObj& seat) const;

    // The seat images, by grid row and column, as last drawn; empty when only the caption is.
    std::vector<std::vector<std::weak_ptr<ui::View>>> seatViews_;
};
