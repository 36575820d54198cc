#pragma once

namespace devserver {

class MethodTable;

// "play_ticket" and "prepay_play": the performances' plans and their orders.
void addPlayMethods(MethodTable& table);

}  // namespace devserver
