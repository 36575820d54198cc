#pragma once

// Orders at checkout and in the lists: "order_info", "update_prepay_movie",
// "update_prepay_play", "cancel_prepay_movie", "order_list".

namespace devserver {

class MethodTable;

void addOrderMethods(MethodTable& table);

}  // namespace devserver
