#pragma once

// The signed-in user's favourites: "myfav".

namespace devserver {

class MethodTable;

void addFavouriteMethods(MethodTable& table);

}  // namespace devserver
