#pragma once

// Input checks used at the start of user actions: each returns NO (false) when the action
// must stop, and the check* forms then show the message as an info message.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// A valid string is present and holds at least one character. A JSON value counts only when
// it is a string.
bool isValidStr(const std::optional<std::string>& str);
bool isValidStr(const std::string& str);
bool isValidStr(const char* str);  // a null pointer is none
bool isValidStr(const nlohmann::json& str);

// Nothing but Unicode white space, format and control characters (U+3000, U+00A0, U+200B,
// U+0000...), an empty text included: a text that would be empty once trimmed of them. Bytes
// that are not UTF-8 count as text.
bool isBlankStr(std::string_view str);

// A valid array is present and holds at least one element. A JSON value counts only when it
// is an array (null is none).
bool isValidAry(const nlohmann::json& ary);
template <class T>
bool isValidAry(const std::vector<T>& ary) {
    return !ary.empty();
}

// Shows the message in the progress overlay as an info message when ok is false; returns ok.
bool checkAndTip(bool ok, const std::string& msg);

bool checkStr(const std::optional<std::string>& str, const std::string& msg);
bool checkStr(const std::string& str, const std::string& msg);
bool checkStr(const char* str, const std::string& msg);
bool checkStr(const nlohmann::json& str, const std::string& msg);

bool checkAry(const nlohmann::json& ary, const std::string& msg);
template <class T>
bool checkAry(const std::vector<T>& ary, const std::string& msg) {
    return checkAndTip(isValidAry(ary), msg);
}

// Exactly 11 characters, all of them digits 0-9.
bool isPhoneNumber(const std::optional<std::string>& str);
bool checkPhone(const std::optional<std::string>& str, const std::string& msg);

// Exactly 6 characters, all of them digits 0-9.
bool isVCode(const std::optional<std::string>& str);
bool checkVCode(const std::optional<std::string>& str, const std::string& msg);
