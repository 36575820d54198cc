#pragma once

namespace devserver {

class MethodTable;

// The catalogue menu and list, item details, comments and favourites.
void addCatalogueMethods(MethodTable& table);

}  // namespace devserver
