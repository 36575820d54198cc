#pragma once

// The Find feed: "banner_code_list", "banners", "find", "find_ok".

namespace devserver {

class MethodTable;

void addFindMethods(MethodTable& table);

}  // namespace devserver
