#pragma once

// Electronic tickets and coupons: "code_list", "code_detail", "ticket0", "ticket1",
// "add_ticket".

namespace devserver {

class MethodTable;

void addTicketMethods(MethodTable& table);

}  // namespace devserver
