#include "devserver/methods/AllMethods.h"

#include "devserver/methods/AccountMethods.h"
#include "devserver/methods/AddressMethods.h"

namespace devserver {

void addAllMethods(MethodTable& table) {
    addAccountMethods(table);
    addAddressMethods(table);
}

}  // namespace devserver
