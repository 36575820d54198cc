/*
 * Implements the input checks. The isValid* and isBlankStr predicates decide, and each check* form
 * passes the predicate's result through checkAndTip, which shows the message in the shared
 * progress overlay only on failure. Phone numbers and verification codes share isDigitsOfLength
 * and differ only in the required length.
 */
#include "common/ComCheck.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "platform/ui/ProgressOverlay.h"

namespace {

// Length in UTF-16 units, as the platform counts characters, and a whole-text match of
// "^[0-9]+$" (a trailing line break must not pass as the end of the digits).
bool isDigitsOfLength(const std::optional<std::string>& str, int32_t length) {
    if (!str)
        return false;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(*str);
    // The length test runs first and needs no pattern: "1380013800" has 10 units, so it fails as a
    // phone number before any match is tried.
    if (text.length() != length)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    // [0-9] is ASCII only, so full-width digits still fail even though each is one unit long.
    icu::RegexMatcher matcher(UNICODE_STRING_SIMPLE("^[0-9]+$"), text, 0, status);
    if (U_FAILURE(status))
        return false;
    bool matched = matcher.matches(status);
    return U_SUCCESS(status) && matched;
}

}  // namespace

bool isValidStr(const std::optional<std::string>& str) {
    return str && !str->empty();
}

bool isValidStr(const std::string& str) {
    return !str.empty();
}

bool isValidStr(const char* str) {
    return str != nullptr && *str != '\0';
}

bool isValidStr(const nlohmann::json& str) {
    // get_ref is reached only after is_string, so a number or null returns false here instead of
    // throwing.
    return str.is_string() && !str.get_ref<const std::string&>().empty();
}

bool isBlankStr(std::string_view str) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(str.data());
    const std::size_t length = str.size();
    for (std::size_t i = 0; i < length;) {
        UChar32 c = 0;
        // U8_NEXT advances i past one whole code point and sets c negative for a malformed
        // sequence.
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
        const int8_t type = u_charType(c);
        // For example, U+3000 (white space) and U+200B (format) pass, while "a" ends the loop at
        // once.
        if (!u_isUWhiteSpace(c) && type != U_FORMAT_CHAR && type != U_CONTROL_CHAR)
            return false;
    }
    return true;
}

bool isValidAry(const nlohmann::json& ary) {
    return ary.is_array() && !ary.empty();
}

bool checkAndTip(bool ok, const std::string& msg) {
    if (!ok)
        ui::ProgressOverlay::shared().showInfoWithStatus(msg);
    return ok;
}

bool checkStr(const std::optional<std::string>& str, const std::string& msg) {
    return checkAndTip(isValidStr(str), msg);
}

bool checkStr(const std::string& str, const std::string& msg) {
    return checkAndTip(isValidStr(str), msg);
}

bool checkStr(const char* str, const std::string& msg) {
    return checkAndTip(isValidStr(str), msg);
}

bool checkStr(const nlohmann::json& str, const std::string& msg) {
    return checkAndTip(isValidStr(str), msg);
}

bool checkAry(const nlohmann::json& ary, const std::string& msg) {
    return checkAndTip(isValidAry(ary), msg);
}

bool isPhoneNumber(const std::optional<std::string>& str) {
    return isDigitsOfLength(str, 11);
}

bool checkPhone(const std::optional<std::string>& str, const std::string& msg) {
    return checkAndTip(isPhoneNumber(str), msg);
}

bool isVCode(const std::optional<std::string>& str) {
    return isDigitsOfLength(str, 6);
}

bool checkVCode(const std::optional<std::string>& str, const std::string& msg) {
    return checkAndTip(isVCode(str), msg);
}
