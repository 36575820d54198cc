#pragma once

// Sign-in and profile: "login", "qq_app_login", "wechat_app_login", "me".

#include <string>

namespace devserver {

class MethodTable;
class ServerState;
class Call;
struct User;

void addAccountMethods(MethodTable& table);

// The signed-in user of a call's "key"; throws CallFailure (kStatusBadKey) when the key is
// missing or unknown. For every method that needs a user.
const User& requireUser(const Call& call, const ServerState& state);

// Access tokens and codes of the client-library stand-ins name the identity they stand for,
// optionally followed by ":" and anything (a serial the peer adds): "qq10001:3".
std::string identityOf(const std::string& token);

// The account that wrong passwords count against: the user's, whichever name signs in.
std::string passwordAccount(const User& user);
// Fails the call while the account takes no password (repeated wrong passwords).
void requirePasswordTries(const Call& call, ServerState& state, const std::string& account);
// Counts a wrong password and fails the call with `wrongMsg`, or with the hold's message when
// this failure starts the hold.
[[noreturn]] void failPassword(const Call& call, ServerState& state, const std::string& account,
                               const std::string& wrongMsg);

}  // namespace devserver
