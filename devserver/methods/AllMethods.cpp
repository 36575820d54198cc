#include "devserver/methods/AllMethods.h"

#include "devserver/methods/AccountMethods.h"
#include "devserver/methods/CommentMethods.h"

namespace devserver {

void addAllMethods(MethodTable& table) {
    addAccountMethods(table);
    addCommentMethods(table);
}

}  // namespace devserver
