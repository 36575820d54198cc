#pragma once

#include <string>

namespace devserver {

// What the application sends instead of a password: lower-case hex MD5 of the password
// followed by the shared suffix.
std::string passwordDigest(const std::string& password, const std::string& suffix);

// Lower-case hex MD5 of the bytes.
std::string md5Hex(const std::string& bytes);

// 32 lower-case hex digits from the system's random source (user keys).
std::string randomHex32();

// Decimal digits from the same source, each of the ten equally likely (SMS codes).
std::string randomDigits(int count);

}  // namespace devserver
