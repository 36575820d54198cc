#pragma once

// The Find feed and its articles: "banner_code_list", "banners", "find", "find_ok",
// "find_info", "find_info_comment" and the article XML "find_info_list".

namespace devserver {

class MethodTable;

void addFindMethods(MethodTable& table);

}  // namespace devserver
