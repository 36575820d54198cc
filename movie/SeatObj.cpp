/*
 * Reads one seat-map position, an identifier, row, seat number and state separated by colons, into
 * views and clamped integers, and copies them into a SeatObj; any other shape is a gap that leaves
 * the target untouched.
 */
#include "movie/SeatObj.h"

#include <array>
#include <climits>

namespace {

// Leading blanks, an optional sign, then digits up to the first other character; no digits
// reads 0, and a number out of range stops at the nearest limit.
int seatLeadingInt(std::string_view text) {
    // " -12x" reads -12 and "abc" reads 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held at INT_MAX + 1 so the long long never overflows and a negated value can reach
        // INT_MIN; positive values above INT_MAX are clamped back at the end.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

std::shared_ptr<SeatObj> SeatObj::init(std::string_view text) {
    auto seat = std::make_shared<SeatObj>();
    parse(text, *seat);
    return seat;
}

void SeatObj::parse(std::string_view text, SeatObj& seat) {
    const Fields f = fields(text);
    if (!f.isSeat)
        return;
    seat.seatId = std::string(f.seatId);
    seat.row = f.row;
    seat.col = f.col;
    seat.status = f.status;
}

SeatObj::Fields SeatObj::fields(std::string_view text) {
    Fields f;
    std::array<std::string_view, 4> parts;
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(':', start);
        // Checked before storing, so a fifth piece makes the position a gap: "A1:3:5:0" is seat
        // A1, row 3, number 5, free, while "A1:3:5" and "A1:3:5:0:x" are gaps.
        if (count == parts.size())
            return f;  // five fields or more: a gap
        parts[count++] = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (count != parts.size())
        return f;
    f.isSeat = true;
    f.seatId = parts[0];
    f.row = seatLeadingInt(parts[1]);
    f.col = seatLeadingInt(parts[2]);
    f.status = seatLeadingInt(parts[3]);
    return f;
}
