#include "devserver/methods/AllMethods.h"

#include "devserver/methods/AccountMethods.h"

namespace devserver {

void addAllMethods(MethodTable& table) {
    addAccountMethods(table);
}

}  // namespace devserver
