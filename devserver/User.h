#pragma once

#include <string>

namespace devserver {

// A user account of the stand-in server. Only the password digest is kept, never the password.
struct User {
    int id = 0;
    std::string name;       // user name for password sign-in; may be empty
    std::string mobile;     // bound mobile number; empty when none
    std::string pwdDigest;  // empty: no password sign-in for this user
    std::string nickname;
    std::string avatar;  // absolute address, or a path under the web pages; empty for none
    int sexual = 0;      // 1 male, 2 female, anything else not given
    int level = 1;
    std::string qqId;  // bound QQ identity; empty when not bound
    std::string wxId;  // bound WeChat identity; empty when not bound
};

}  // namespace devserver
