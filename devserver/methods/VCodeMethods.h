#pragma once

// SMS codes and what they prove: "send_vcode", "verify_vcode", "register", "reset_password",
// "update_mobile".

namespace devserver {

class MethodTable;

void addVCodeMethods(MethodTable& table);

}  // namespace devserver
