#include "devserver/methods/AllMethods.h"

#include "devserver/methods/AccountMethods.h"
#include "devserver/methods/CatalogueMethods.h"

namespace devserver {

void addAllMethods(MethodTable& table) {
    addAccountMethods(table);
    addCatalogueMethods(table);
}

}  // namespace devserver
