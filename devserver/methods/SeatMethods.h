#pragma once

namespace devserver {

class MethodTable;

// "get_seat" and "prepay_movie": the showings' halls and seat reservations.
void addSeatMethods(MethodTable& table);

}  // namespace devserver
