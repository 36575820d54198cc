#pragma once

// Delivery addresses and areas: "addr_list", "add_addr", "update_addr", "delete_addr",
// "area_list_0", "area_list_1", "area_list_2".

namespace devserver {

class MethodTable;

void addAddressMethods(MethodTable& table);

}  // namespace devserver
