#pragma once

#include <string>

// The "telprompt://" address that offers to call the number. Every character other than a digit,
// "+", "*" or "-" is percent-encoded ("#" too, or the digits after it would fall out as a
// fragment): the number comes from the server and must not change what the address opens.
std::string phoneURLString(const std::string& number);

// Asks the application to open the number's "telprompt://" address; the outcome is not looked at.
void callPhone(const std::string& number);
