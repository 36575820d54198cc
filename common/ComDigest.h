#pragma once

// Digests and identifiers: MD5 texts, the password digest the server expects, UUID texts.

#include <string>

// MD5 of the text's UTF-8 bytes up to the first zero byte, as 32 upper-case hex digits.
std::string md5Upper(const std::string& text);

// What is sent instead of a password: the MD5 of the password followed by the suffix the
// server shares (from the settings), as 32 lower-case hex digits.
std::string pwdDigest(const std::string& password);

// A new random UUID as 32 upper-case hex digits, without dashes.
std::string makeUUID();
