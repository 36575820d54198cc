/*
 * Fills one MethodTable with the handlers of every area by calling each area's registration
 * function in turn. It keeps no state of its own.
 */
#include "devserver/methods/AllMethods.h"

#include "devserver/methods/AccountMethods.h"
#include "devserver/methods/AddressMethods.h"
#include "devserver/methods/CatalogueMethods.h"
#include "devserver/methods/CommentMethods.h"
#include "devserver/methods/FavouriteMethods.h"
#include "devserver/methods/FindMethods.h"
#include "devserver/methods/MovieMethods.h"
#include "devserver/methods/OrderMethods.h"
#include "devserver/methods/PayMethods.h"
#include "devserver/methods/PlayMethods.h"
#include "devserver/methods/ProfileMethods.h"
#include "devserver/methods/SeatMethods.h"
#include "devserver/methods/TicketMethods.h"
#include "devserver/methods/VCodeMethods.h"

namespace devserver {

// Each add...Methods call puts its area's handlers into the same table. What happens when two
// areas register one name depends on MethodTable::add.
void addAllMethods(MethodTable& table) {
    addAccountMethods(table);
    addCatalogueMethods(table);
    addAddressMethods(table);
    addVCodeMethods(table);
    addProfileMethods(table);
    addFavouriteMethods(table);
    addCommentMethods(table);
    addFindMethods(table);
    addMovieMethods(table);
    addOrderMethods(table);
    addPayMethods(table);
    addSeatMethods(table);
    addPlayMethods(table);
    addTicketMethods(table);
}

}  // namespace devserver
