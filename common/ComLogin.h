#pragma once

#include <functional>

// The sign-in gate that actions needing a signed-in user go through. The block is told YES when
// the action may go on for a signed-in user:
// - no stored user key: the block is kept as ComObj loginCallBack and the main navigation
//   controller brings up sign-in; the sign-in screens run the block later (YES after signing in,
//   NO when the user goes back);
// - a stored key: a silent "me" request; its profile is stored as ComObj userInfo and the block
//   runs with YES; a rejected key (status -2) brings up sign-in as above; any other failure, no
//   network included, runs the block with YES.
// Nothing shows while the request runs. A block of none is never run.
void checkLogin(std::function<void(bool)> block);
