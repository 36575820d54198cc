#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One position of a seat map: a seat ("id:row:seat:state") or a gap (anything else).
class SeatObj {
  public:
    static constexpr int kGap = -1;
    static constexpr int kFree = 0;
    static constexpr int kTaken = 1;

    // Parsed from one position text of the seat-map string.
    static std::shared_ptr<SeatObj> init(std::string_view text);
    // The same, into a seat that is a gap until then.
    static void parse(std::string_view text, SeatObj& seat);

    // A position's fields without copying: the identifier views the text; a gap is no seat entry,
    // with status kGap and nothing else.
    struct Fields {
        bool isSeat = false;
        std::string_view seatId;
        int status = kGap;
        int row = 0;
        int col = 0;
    };
    static Fields fields(std::string_view text);

    std::optional<std::string> seatId;  // none for a gap
    int status = kGap;
    int row = 0;  // the row number the user is told
    int col = 0;  // the seat number the user is told
    bool selected = false;

    // Seat order: row by row, then by seat number.
    long long sortKey() const { return static_cast<long long>(row) * 100000 + col; }
};
